// Group ids to positions in a layer: a hash table with open addressing (linear probing,
// removal by shifting the following cells back), so finding, adding and removing an id cost
// the same among ten groups as among ten thousand, and replacing a group every tick
// allocates nothing once the table has grown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GroupIndex {
public:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    std::size_t Find(int id) const {
        if (count == 0) {
            return kNotFound;
        }
        for (std::size_t i = Home(id);; i = (i + 1) & mask) {
            const Cell& cell = cells[i];
            if (!cell.used) {
                return kNotFound;
            }
            if (cell.id == id) {
                return cell.position;
            }
        }
    }

    // Adds the id or moves it to a new position.
    void Set(int id, std::size_t position) {
        if ((count + 1) * 2 > cells.size()) {
            Grow();
        }
        std::size_t i = Home(id);
        while (cells[i].used && cells[i].id != id) {
            i = (i + 1) & mask;
        }
        if (!cells[i].used) {
            ++count;
        }
        cells[i] = Cell{id, static_cast<std::uint32_t>(position), true};
    }

    void Erase(int id) {
        if (count == 0) {
            return;
        }
        std::size_t hole = Home(id);
        while (cells[hole].id != id || !cells[hole].used) {
            if (!cells[hole].used) {
                return;
            }
            hole = (hole + 1) & mask;
        }
        // Every later cell of the run that may sit in the hole moves back into it.
        for (std::size_t next = (hole + 1) & mask; cells[next].used; next = (next + 1) & mask) {
            const std::size_t home = Home(cells[next].id);
            if (((next - home) & mask) >= ((next - hole) & mask)) {
                cells[hole] = cells[next];
                hole = next;
            }
        }
        cells[hole].used = false;
        --count;
    }

    void Clear() {
        for (Cell& cell : cells) {
            cell.used = false;
        }
        count = 0;
    }

    std::size_t Size() const { return count; }

private:
    struct Cell {
        int id = 0;
        std::uint32_t position = 0;
        bool used = false;
    };

    std::size_t Home(int id) const {
        // Fibonacci hashing: consecutive ids spread over the whole table.
        const std::uint64_t h = static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> shift);
    }

    void Grow() {
        std::vector<Cell> old;
        old.swap(cells);
        const std::size_t size = old.empty() ? 16 : old.size() * 2;
        cells.assign(size, Cell{});
        mask = size - 1;
        shift = 64;
        for (std::size_t s = size; s > 1; s >>= 1) {
            --shift;
        }
        count = 0;
        for (const Cell& cell : old) {
            if (cell.used) {
                Set(cell.id, cell.position);
            }
        }
    }

    std::vector<Cell> cells;
    std::size_t count = 0;
    std::size_t mask = 0;
    int shift = 64;
};
