#pragma once
#include <vector>

// Disjoint sets of rooms with path compression and union by rank.
class UnionFind {
public:
    explicit UnionFind(int size);
    int Find(int x);
    void Union(int x, int y);
    bool SameSet(int x, int y) { return Find(x) == Find(y); }

    std::vector<int> parent;
    std::vector<int> rank;
};
