#pragma once
#include <stdexcept>
#include <string>

namespace tk {

// A failing platform operation (a file that cannot be opened, an I/O error).
// Nothing in the game catches it: the application reports it in a message box.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tk
