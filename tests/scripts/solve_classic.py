#!/usr/bin/env python3
# Finds moves that merge a classic board down to its 2048, for tests that play a whole
# classic game by real moves. Reads a runner dump on standard input (the dealt board);
# prints one "FROM TO" line a move, columns 1 to 6.
import heapq, json, sys

def columns(dump):
    cols = [[] for _ in range(6)]
    for o in sorted((o for o in dump["objects"] if o["kind"] == "Chip"), key=lambda o: -o["y"]):
        k = int((o["x"] - 40) // 96)
        if 0 <= k < 6:
            cols[k].append(o["level"])
    return cols

def drop(cols, a, b):  # the board after a's top is dropped on b, or None if refused
    if a == b or not cols[a]:
        return None
    v = cols[a][-1]
    target = list(cols[b])
    if target and target[-1] < v:
        return None
    while target and target[-1] == v:
        target.pop()
        v += 1
    if len(target) >= 7:
        return None
    target.append(v)
    out = [list(c) for c in cols]
    out[a].pop()
    out[b] = target
    return out

def cost(cols):  # chips left, and chips resting on smaller ones that must be dug out
    return sum(len(c) for c in cols) + 2 * sum(1 for c in cols for i in range(1, len(c)) if c[i - 1] < c[i])

def solve(start):  # best first, from the board with the least left to do
    frontier = [(cost(start), 0, start, [])]
    seen, n = set(), 0
    while frontier and n < 500000:
        _, _, cols, path = heapq.heappop(frontier)
        if any(10 in c for c in cols):
            return path
        key = tuple(map(tuple, cols))
        if key in seen:
            continue
        seen.add(key)
        for a in range(6):
            for b in range(6):
                nxt = drop(cols, a, b)
                if nxt is not None:
                    n += 1
                    heapq.heappush(frontier, (cost(nxt) + len(path) // 4, n, nxt, path + [(a, b)]))
    return None

found = solve(columns(json.load(sys.stdin)))
if found is None:
    sys.exit("no way to a 2048 found")
for a, b in found:
    print(a + 1, b + 1)
