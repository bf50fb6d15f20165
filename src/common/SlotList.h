#pragma once
#include <cstdint>
#include <vector>

// The falling items and the tags live in lists numbered from 1 (slot 0 never holds one), sized
// to count + 1. A removal keeps the slots' controls in place: every later element's state is
// moved down one slot into the controls below, and the last slot's controls go.
template <typename Slot, typename MoveDown, typename DropLast>
void RemoveByMovingDown(std::vector<Slot>& slots, std::int32_t& count, std::int32_t i,
                        MoveDown moveDown, DropLast dropLast) {
    for (std::int32_t j = i; j <= count - 1; ++j)
        moveDown(slots[static_cast<std::size_t>(j)], slots[static_cast<std::size_t>(j) + 1]);
    dropLast(slots[static_cast<std::size_t>(count)]);
    count -= 1;
    slots.resize(static_cast<std::size_t>(count) + 1);
}
