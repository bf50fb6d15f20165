#pragma once
#include <stdexcept>
#include <string>

namespace tk {

// A failing platform operation (a file that cannot be opened, an I/O error).
// Left to the application's loop, which shows it in a message box (Application::Guard).
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tk
