"""A small glTF 2.0 binary (.glb) writer: nodes with names, translation, rotation and extras;
meshes of flat-shaded triangles, one primitive per material; materials with base colour,
emissive and alpha. Python standard library only.

Geometry is built in the game's axes (+X right, +Y up, +Z forward, metres) and written in
glTF's (+X to the model's left): X is mirrored on the way out, and every triangle is wound
counter-clockwise round its outward normal as glTF expects. Floats are rounded so that the
same input always writes the same bytes."""
import json
import math
import struct


def _r(v):
    return round(float(v), 5) + 0.0  # + 0.0: never write -0.0


class Mesh:
    """Triangles with one normal per vertex, in the game's axes."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.triangles = []

    def vertex(self, p, n):
        self.positions.append(tuple(p))
        self.normals.append(tuple(n))
        return len(self.positions) - 1

    def quad(self, a, b, c, d, n):
        """A flat quad a-b-c-d (in order round its edge) facing n."""
        i = [self.vertex(p, n) for p in (a, b, c, d)]
        self.triangles += [(i[0], i[1], i[2]), (i[0], i[2], i[3])]

    def box(self, centre, size):
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
        self.quad((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1), (1, 0, 0))
        self.quad((x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0), (-1, 0, 0))
        self.quad((x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (0, 1, 0))
        self.quad((x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (0, -1, 0))
        self.quad((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (0, 0, 1))
        self.quad((x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (0, 0, -1))
        return self

    def pane(self, a, b, c, d, n):
        """A quad seen from both sides (glass, thin panels)."""
        self.quad(a, b, c, d, n)
        self.quad(d, c, b, a, tuple(-v for v in n))
        return self

    def prism_x(self, profile, x0, x1):
        """A convex (z, y) outline extruded along X from x0 to x1: sides flat-shaded, both caps."""
        k = len(profile)
        for i in range(k):
            (za, ya), (zb, yb) = profile[i], profile[(i + 1) % k]
            n = _outward((za, ya), (zb, yb), profile)
            self.quad((x0, ya, za), (x1, ya, za), (x1, yb, zb), (x0, yb, zb), (0, n[1], n[0]))
        self._cap([(x1, y, z) for z, y in profile], (1, 0, 0))
        self._cap([(x0, y, z) for z, y in profile], (-1, 0, 0))
        return self

    def prism_z(self, profile, z0, z1):
        """A convex (x, y) outline extruded along Z from z0 to z1."""
        k = len(profile)
        for i in range(k):
            (xa, ya), (xb, yb) = profile[i], profile[(i + 1) % k]
            n = _outward((xa, ya), (xb, yb), profile)
            self.quad((xa, ya, z0), (xa, ya, z1), (xb, yb, z1), (xb, yb, z0), (n[0], n[1], 0))
        self._cap([(x, y, z1) for x, y in profile], (0, 0, 1))
        self._cap([(x, y, z0) for x, y in profile], (0, 0, -1))
        return self

    def _cap(self, points, n):
        idx = [self.vertex(p, n) for p in points]
        for i in range(1, len(idx) - 1):
            self.triangles.append((idx[0], idx[i], idx[i + 1]))

    def cylinder_x(self, centre, diameter, width, segments=12):
        """A wheel: a cylinder along X."""
        cx, cy, cz = centre
        r = diameter / 2
        profile = [(cz + r * math.cos(2 * math.pi * i / segments), cy + r * math.sin(2 * math.pi * i / segments))
                   for i in range(segments)]
        return self.prism_x(profile, cx - width / 2, cx + width / 2)

    def cylinder_z(self, centre, diameter, depth, segments=12):
        cx, cy, cz = centre
        r = diameter / 2
        profile = [(cx + r * math.cos(2 * math.pi * i / segments), cy + r * math.sin(2 * math.pi * i / segments))
                   for i in range(segments)]
        return self.prism_z(profile, cz - depth / 2, cz + depth / 2)

    def ball(self, centre, size, rings=4, segments=8):
        """A low-poly ellipsoid of full extents `size`."""
        cx, cy, cz = centre
        rx, ry, rz = size[0] / 2, size[1] / 2, size[2] / 2
        def point(i, j):
            t = math.pi * i / rings
            p = 2 * math.pi * j / segments
            u = (math.sin(t) * math.cos(p), math.cos(t), math.sin(t) * math.sin(p))
            return (cx + rx * u[0], cy + ry * u[1], cz + rz * u[2]), u
        for i in range(rings):
            for j in range(segments):
                (a, na), (b, nb), (c, nc), (d, nd) = point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)
                ia, ib, ic, id_ = (self.vertex(a, na), self.vertex(b, nb), self.vertex(c, nc), self.vertex(d, nd))
                if i > 0:
                    self.triangles.append((ia, ib, id_))
                if i < rings - 1:
                    self.triangles.append((ib, ic, id_))
        return self


def _outward(a, b, profile):
    """The unit normal of edge a-b of a convex outline, pointing away from its centre."""
    cx = sum(p[0] for p in profile) / len(profile)
    cy = sum(p[1] for p in profile) / len(profile)
    ex, ey = b[0] - a[0], b[1] - a[1]
    n = (ey, -ex)
    length = math.hypot(*n) or 1.0
    n = (n[0] / length, n[1] / length)
    mx, my = (a[0] + b[0]) / 2 - cx, (a[1] + b[1]) / 2 - cy
    if n[0] * mx + n[1] * my < 0:
        n = (-n[0], -n[1])
    return n


class Node:
    def __init__(self, name, position=(0, 0, 0), yaw=0.0, pitch=0.0, roll=0.0, active=True, extras=None):
        self.name = name
        self.position = position
        self.euler = (pitch, yaw, roll)
        self.active = active
        self.extras = dict(extras or {})
        self.parts = {}      # material name -> Mesh
        self.children = []

    def mesh(self, material):
        return self.parts.setdefault(material, Mesh())

    def child(self, node):
        self.children.append(node)
        return node


def _quat(pitch, yaw, roll):
    """The game's Euler rule (about Z, then X, then Y, degrees) as a quaternion (x, y, z, w)."""
    def axis(deg, ax):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return (ax[0] * s, ax[1] * s, ax[2] * s, math.cos(h))
    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)
    return mul(axis(yaw, (0, 1, 0)), mul(axis(pitch, (1, 0, 0)), axis(roll, (0, 0, 1))))


def write_glb(path, root, materials):
    """Writes the tree under `root` with `materials` ({name: {"color": (r, g, b, a),
    "emissive": (r, g, b), "shadow": False}}; alpha below 1 is blended; "shadow": False keeps
    the material's parts out of the game's shadow pass)."""
    blob = bytearray()
    views, accessors, meshes, nodes = [], [], [], []
    names = sorted({m for n in _walk(root) for m in n.parts})
    for m in names:
        if m not in materials:
            raise ValueError(f"{path}: material {m} is not defined")
    material_index = {m: i for i, m in enumerate(names)}

    def add_view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def primitive(mesh, material):
        pos = [(-_r(p[0]), _r(p[1]), _r(p[2])) for p in mesh.positions]
        nrm = [(-_r(n[0]), _r(n[1]), _r(n[2])) for n in mesh.normals]
        tris = []
        for a, b, c in mesh.triangles:
            pa, pb, pc = pos[a], pos[b], pos[c]
            e1 = [pb[i] - pa[i] for i in range(3)]
            e2 = [pc[i] - pa[i] for i in range(3)]
            face = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
            n = [nrm[a][i] + nrm[b][i] + nrm[c][i] for i in range(3)]
            tris.append((a, b, c) if sum(face[i] * n[i] for i in range(3)) >= 0 else (a, c, b))
        pv = add_view(b"".join(struct.pack("<3f", *p) for p in pos), 34962)
        nv = add_view(b"".join(struct.pack("<3f", *n) for n in nrm), 34962)
        flat = [i for t in tris for i in t]
        big = len(pos) > 65535
        iv = add_view(struct.pack("<%d%s" % (len(flat), "I" if big else "H"), *flat), 34963)
        lo = [min(p[i] for p in pos) for i in range(3)]
        hi = [max(p[i] for p in pos) for i in range(3)]
        accessors.append({"bufferView": pv, "componentType": 5126, "count": len(pos), "type": "VEC3",
                          "min": lo, "max": hi})
        accessors.append({"bufferView": nv, "componentType": 5126, "count": len(nrm), "type": "VEC3"})
        accessors.append({"bufferView": iv, "componentType": 5125 if big else 5123, "count": len(flat),
                          "type": "SCALAR"})
        k = len(accessors)
        return {"attributes": {"POSITION": k - 3, "NORMAL": k - 2}, "indices": k - 1,
                "material": material_index[material], "mode": 4}

    # Identical parts (a pair of lamps, four tyres, left and right limbs) are written once and
    # shared, so that the game draws all of them in one instanced call.
    mesh_by_key = {}

    def add_node(node):
        entry = {"name": node.name}
        x, y, z = node.position
        if (x, y, z) != (0, 0, 0):
            entry["translation"] = [-_r(x), _r(y), _r(z)]
        if node.euler != (0.0, 0.0, 0.0):
            qx, qy, qz, qw = _quat(*node.euler)
            entry["rotation"] = [_r(qx), -_r(qy), -_r(qz), _r(qw)]
        extras = dict(node.extras)
        if not node.active:
            extras["active"] = False
        if extras:
            entry["extras"] = extras
        nodes.append(entry)
        index = len(nodes) - 1
        if node.parts:
            used = [m for m in sorted(node.parts) if node.parts[m].triangles]
            key = tuple((m, tuple(node.parts[m].positions), tuple(node.parts[m].normals),
                         tuple(node.parts[m].triangles)) for m in used)
            if key not in mesh_by_key:
                meshes.append({"name": node.name, "primitives": [primitive(node.parts[m], m) for m in used]})
                mesh_by_key[key] = len(meshes) - 1
            entry["mesh"] = mesh_by_key[key]
        kids = [add_node(c) for c in node.children]
        if kids:
            entry["children"] = kids
        return index

    add_node(root)
    mats = []
    for m in names:
        material = materials[m]
        r, g, b, a = material["color"]
        entry = {"name": m, "pbrMetallicRoughness": {"baseColorFactor": [_r(r), _r(g), _r(b), _r(a)],
                                                     "metallicFactor": 0.0, "roughnessFactor": 0.8}}
        if "emissive" in material:
            entry["emissiveFactor"] = [_r(v) for v in material["emissive"]]
        if a < 1:
            entry["alphaMode"] = "BLEND"
        if material.get("shadow") is False:
            entry["extras"] = {"castShadows": False}
        mats.append(entry)
    while len(blob) % 4:
        blob.append(0)
    doc = {"asset": {"version": "2.0", "generator": "citybus tools/modelgen"}, "scene": 0,
           "scenes": [{"nodes": [0]}], "nodes": nodes, "meshes": meshes, "materials": mats,
           "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(blob)}]}
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, total))
        f.write(struct.pack("<I4s", len(text), b"JSON") + text)
        f.write(struct.pack("<I4s", len(blob), b"BIN\x00") + bytes(blob))


def _walk(node):
    yield node
    for c in node.children:
        yield from _walk(c)


def hex_colour(text, alpha=None):
    """'#rrggbb' or '#rrggbbaa' as (r, g, b, a) in 0..1."""
    t = text.lstrip("#")
    r, g, b = (int(t[i:i + 2], 16) / 255 for i in (0, 2, 4))
    a = int(t[6:8], 16) / 255 if len(t) >= 8 else 1.0
    return (round(r, 4), round(g, 4), round(b, 4), round(alpha if alpha is not None else a, 4))
