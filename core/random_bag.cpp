#include "core/random_bag.h"

#include "platform/random.h"

#include <utility>

CRandomBag::CRandomBag(int n) : m_Swaps(n > 0 ? 2 * n : 0)
{
    for (int i = 0; i <= n; ++i)
        m_Indices.push_back(i);
    m_Pos = m_Indices.size(); // the first Next shuffles
}

void CRandomBag::Shuffle()
{
    const long long m = (long long)m_Indices.size();
    int swaps = 0;
    for (long long attempts = 0; swaps < m_Swaps && attempts < 10LL * m_Swaps; ++attempts)
    {
        long long a = m * plat::Random() / 32768;
        long long b = m * plat::Random() / 32768;
        if (a == b)
            continue;
        std::swap(m_Indices[size_t(a)], m_Indices[size_t(b)]);
        ++swaps;
    }
}

int CRandomBag::Next()
{
    if (m_Indices.empty())
        return -1;
    if (m_Pos >= m_Indices.size())
    {
        Shuffle();
        m_Pos = 0;
    }
    return m_Indices[m_Pos++];
}
