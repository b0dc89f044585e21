"""The level's road network: the street grid and its geometry, and the constants every part
of the city shares.

Layout, metres, +X east, +Z north, yaw clockwise from +Z:
  a grid of two-way streets every 120 m from -240 to 240 on both axes, 14 m wide, one 3.5 m lane
  each way (right-hand traffic); pavements 5 m wide beyond the kerbs; city blocks of buildings
  and parks between them. North of the grid a river (z 262..338) with two bridges (x = ±120)
  leads to a riverside street at z = 360."""
import heapq
import math


GRID = [-240, -120, 0, 120, 240]
ROAD_W = 14.0
LANE = 3.5
PAVE = 5.0
RIVER = (262.0, 338.0)
NORTH_Z = 360.0
BUS_Y = 0.42           # the bus's origin (its centre of mass) above the road when it rests on its wheels
ASPHALT = "#3a3d42ff"
PAVEMENT = "#bdb7aaff"
KERB = "#d9d6ceff"
GRASS = "#5f9148ff"
LINE = "#f2f2e6ff"

def r2(v):
    return [round(float(x), 3) for x in v]

def build_graph():
    nodes = {}
    for x in GRID:
        for z in GRID:
            nodes[f"{x},{z}"] = (x, z)
    for x in (-120, 120):
        nodes[f"{x},{int(NORTH_Z)}"] = (x, NORTH_Z)
    edges = []
    for i, x in enumerate(GRID):
        for j, z in enumerate(GRID):
            if i + 1 < len(GRID):
                edges.append((f"{x},{z}", f"{GRID[i + 1]},{z}"))
            if j + 1 < len(GRID):
                edges.append((f"{x},{z}", f"{x},{GRID[j + 1]}"))
    edges += [("-120,240", "-120,360"), ("120,240", "120,360"), ("-120,360", "120,360")]
    return nodes, edges


NODES, EDGES = build_graph()


def heading(a, b):
    (ax, az), (bx, bz) = NODES[a], NODES[b]
    return math.degrees(math.atan2(bx - ax, bz - az))


def lane_point(a, b, t):
    """A point on the right-hand lane from node a to node b, t in 0..1 along the street."""
    (ax, az), (bx, bz) = NODES[a], NODES[b]
    yaw = math.radians(heading(a, b))
    rx, rz = math.cos(yaw), -math.sin(yaw)
    return (ax + (bx - ax) * t + rx * LANE, az + (bz - az) * t + rz * LANE)


def length(a, b):
    (ax, az), (bx, bz) = NODES[a], NODES[b]
    return math.hypot(bx - ax, bz - az)

def shortest(a_from, a_to, b_from, b_to):
    """Metres driven from a point on street a_from→a_to to one on b_from→b_to, node to node,
    never turning round (a rough figure for the fuel budget)."""
    adj = {}
    for a, b in EDGES:
        adj.setdefault(a, []).append(b)
        adj.setdefault(b, []).append(a)
    best = {(a_from, a_to): 0.0}
    queue = [(0.0, a_from, a_to)]
    while queue:
        d, prev, node = heapq.heappop(queue)
        if (prev, node) == (b_from, b_to):
            return d
        if d > best.get((prev, node), 1e18):
            continue
        for nxt in adj[node]:
            if nxt == prev:
                continue
            nd = d + length(node, nxt)
            if nd < best.get((node, nxt), 1e18):
                best[(node, nxt)] = nd
                heapq.heappush(queue, (nd, node, nxt))
    return 1e9

def directed_streets():
    return [(a, b) for a, b in EDGES] + [(b, a) for a, b in EDGES]
