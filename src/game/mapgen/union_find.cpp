/*
 * Keeps groups of numbered items as trees of parent links; two items share a group when Find leads
 * both to the same root.
 */
#include "game/mapgen/union_find.h"

UnionFind::UnionFind(int size) : parent(size), rank(size, 0) {
    for (int i = 0; i < size; i++) parent[i] = i;
}

int UnionFind::Find(int x) {
    int root = x;
    while (parent[root] != root) root = parent[root];
    while (parent[x] != root) {
        int next = parent[x];
        parent[x] = root;
        x = next;
    }
    return root;
}

void UnionFind::Union(int x, int y) {
    int a = Find(x);
    int b = Find(y);
    if (a == b) return;
    if (rank[a] < rank[b]) {
        parent[a] = b;
    } else {
        parent[b] = a;
        // Only joining two trees of equal rank raises the rank.
        if (rank[a] == rank[b]) rank[a] += 1;
    }
}
