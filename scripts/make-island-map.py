#!/usr/bin/env python3
"""Writes the bundled geographic example over its own map: examples/island.geojson (the
coast of a made-up island in the open Atlantic with a lake, a smaller island, three
districts, roads between its towns and the towns themselves) and the data set
examples/island.dat with examples/island.pts (the towns as facilities).

The shapes come from a fixed seed, so running it again writes the same files:
    scripts/make-island-map.py
"""
import json
import math
import os
import random

random.seed(20013)
HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "examples")
CENTRE = (-33.0, 42.0)  # longitude, latitude in degrees


def blob(centre, radius, count, roughness, phase):
    """A closed, wobbly ring around centre (radius in degrees of latitude)."""
    points = []
    waves = [(k, random.uniform(0, 2 * math.pi), roughness / k) for k in range(2, 9)]
    for i in range(count):
        angle = 2 * math.pi * i / count
        r = radius * (1 + sum(a * math.sin(k * angle + p + phase) for k, p, a in waves))
        r *= 1 + random.uniform(-0.01, 0.01)
        x = centre[0] + r * math.cos(angle) / math.cos(math.radians(centre[1]))
        y = centre[1] + r * math.sin(angle)
        points.append([round(x, 5), round(y, 5)])
    points.append(points[0])
    return points, waves


def coast_radius(waves, radius, angle, phase=0.0):
    return radius * (1 + sum(a * math.sin(k * angle + p + phase) for k, p, a in waves))


def packed(degrees):
    """Fractional degrees to the packed degrees-minutes-seconds of the data files."""
    sign = -1 if degrees < 0 else 1
    seconds = round(abs(degrees) * 3600)
    d, rest = divmod(seconds, 3600)
    m, s = divmod(rest, 60)
    return sign * (d * 10000 + m * 100 + s)


coast, waves = blob(CENTRE, 1.2, 720, 0.18, 0.0)
# The lake lies in the first district, which has it as a hole as the island does.
HUB = (CENTRE[0] - 0.1, CENTRE[1] - 0.05)
LAKE = (HUB[0] + 0.5 * math.cos(1.2) / math.cos(math.radians(CENTRE[1])),
        HUB[1] + 0.5 * math.sin(1.2))
lake, _ = blob(LAKE, 0.12, 48, 0.2, 1.0)
islet, _ = blob((CENTRE[0] - 2.1, CENTRE[1] - 0.9), 0.22, 96, 0.25, 2.0)

features = []


def feature(geometry, coordinates, **properties):
    features.append({"type": "Feature", "properties": properties,
                     "geometry": {"type": geometry, "coordinates": coordinates}})


feature("Polygon", [coast, lake[::-1]], kind="coast", name="Westmark Island")
feature("Polygon", [islet], kind="coast", name="Little Westmark")

# Three districts: sectors from an inland point to the coast, along the coast's own vertices.
hub = HUB
cuts = [0.3, 2.4, 4.3]
count = len(coast) - 1
for n, (start, end) in enumerate(zip(cuts, cuts[1:] + [cuts[0] + 2 * math.pi])):
    first = math.ceil(start / (2 * math.pi) * count)
    last = math.ceil(end / (2 * math.pi) * count)  # the next district starts here
    ring = [[hub[0], hub[1]]] + [coast[i % count] for i in range(first, last + 1)]
    ring.append(ring[0])
    rings = [ring, lake[::-1]] if n == 0 else [ring]
    feature("Polygon", rings, kind="district", name="District %d" % (n + 1))

# Towns inland, away from the lake.
towns = []
names = ["Harbour", "Northgate", "Easton", "Southby", "Westcliff", "Midvale", "Lakeside",
         "Fairhaven", "Stonebridge", "Highmoor", "Redcove", "Ashford"]
while len(towns) < len(names):
    angle = random.uniform(0, 2 * math.pi)
    r = coast_radius(waves, 1.2, angle) * random.uniform(0.15, 0.8)
    x = CENTRE[0] + r * math.cos(angle) / math.cos(math.radians(CENTRE[1]))
    y = CENTRE[1] + r * math.sin(angle)
    if math.hypot((x - LAKE[0]) * 0.74, y - LAKE[1]) < 0.25:
        continue
    if any(math.hypot((x - tx) * 0.74, y - ty) < 0.3 for tx, ty in towns):
        continue
    towns.append((round(x, 4), round(y, 4)))


def road(a, b):
    """A road between two towns that wanders a little."""
    points = []
    steps = 24
    bend = random.uniform(-0.08, 0.08)
    for i in range(steps + 1):
        t = i / steps
        x = a[0] + (b[0] - a[0]) * t
        y = a[1] + (b[1] - a[1]) * t
        offset = bend * math.sin(math.pi * t) + random.uniform(-0.004, 0.004) * (0 < i < steps)
        points.append([round(x - (b[1] - a[1]) * offset, 5), round(y + (b[0] - a[0]) * offset, 5)])
    return points


# Each town to its two nearest others.
links = set()
for i, a in enumerate(towns):
    nearest = sorted(range(len(towns)), key=lambda j: math.hypot(towns[j][0] - a[0], towns[j][1] - a[1]))
    for j in nearest[1:3]:
        links.add((min(i, j), max(i, j)))
for i, j in sorted(links):
    feature("LineString", road(towns[i], towns[j]), kind="road")
for name, (x, y) in zip(names, towns):
    feature("Point", [x, y], kind="town", name=name)

with open(os.path.join(EXAMPLES, "island.geojson"), "w") as out:
    json.dump({"type": "FeatureCollection", "features": features}, out, separators=(",", ":"))
    out.write("\n")

with open(os.path.join(EXAMPLES, "island.dat"), "w") as out:
    out.write("; Twelve towns of a made-up island over its own background map (island.geojson,\n"
              "; made by scripts/make-island-map.py): switch the map on with View, Map.\n")
    out.write("[data_version]\t20013\n[project_name]\t\"Westmark Island\"\n"
              "[map_projection]\tEquirectangular\n")
    out.write("[west_limit]\t%d\n[east_limit]\t%d\n[south_limit]\t%d\n[north_limit]\t%d\n"
              % (packed(-36.0), packed(-30.0), packed(40.0), packed(44.0)))
    out.write("[distance_norm]\t\"Great Circle\"\n[world_radius]\t6371.0\n[distance_factor]\t1.000\n")
    out.write("[map_file_name]\tisland.geojson\n")
    out.write("[number_of_points]\t%d\n[points_file_name]\tisland.pts\n" % len(towns))

with open(os.path.join(EXAMPLES, "island.pts"), "w") as out:
    out.write("; label  longitude latitude successor shape   size colour name\n")
    for k, (name, (x, y)) in enumerate(zip(names, towns)):
        out.write("%-8s %-9d %-8d 0   Ellipse  300  Red    %s\n" % (name[:3].upper() + str(k + 1), packed(x), packed(y), name))
