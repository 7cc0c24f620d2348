// A bag of the indices 0..n handed out in shuffled order: each index once per pass, in a new
// order every pass. Draws from the program's random generator.
#pragma once

#include <cstddef>
#include <vector>

class CRandomBag
{
  public:
    // The indices 0..n; a negative n gives an empty bag.
    explicit CRandomBag(int n);

    // The next index, reshuffling first when every index has been handed out; -1 from an empty
    // bag, which has nothing to hand out.
    int Next();

    int Size() const { return int(m_Indices.size()); }

  private:
    void Shuffle();

    std::vector<int> m_Indices;
    std::size_t m_Pos;
    int m_Swaps; // swaps per shuffle: 2n
};
