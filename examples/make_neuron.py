#!/usr/bin/env python3
"""make_neuron.py: writes a synthetic neuron as an SWC file.

    examples/make_neuron.py [--nodes N] [--seed S] [--chain] [--output FILE]

The neuron is made up here, from a fixed pseudo-random sequence, so the same
arguments always give the same file: a three-point soma (type 1: a centre
and two points one soma radius away along y), four basal dendrites (type 3)
around it, an apical dendrite (type 4) rising along +y and an axon (type 2)
falling along -y. Each of them grows in sections of a few steps that taper
and fork in two, until its share of the nodes is used up. Every fork is a
junction of three connectors, every section between forks one run.

--chain writes the same dots, in the same order and in the colours zelk
gives the types, as a ZELK 2 dot file of one strand without branches
("x y z radius red green blue" lines), for timing the two against each
other. The default is 600 nodes to standard output.
"""

import argparse
import math
import sys


# The colours zelk gives the SWC types (as the README shows them).
TYPE_COLOURS = {1: "0.9 0.2 0.2", 2: "0.2 0.45 0.9", 3: "0.2 0.7 0.3", 4: "0.8 0.3 0.8"}
OTHER_COLOUR = "0.6 0.6 0.6"


class Sequence:
    """A small linear congruential sequence, the same in every Python."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1) % (1 << 64)

    def uniform(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 11) / float(1 << 53)

    def between(self, low, high):
        return low + (high - low) * self.uniform()


def normalised(v):
    length = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / length, v[1] / length, v[2] / length)


def turned(direction, random, spread):
    """The direction bent by up to `spread` in a random way."""
    return normalised(tuple(d + random.between(-spread, spread) for d in direction))


class Neuron:
    def __init__(self):
        self.nodes = []  # (id, type, x, y, z, radius, parent)

    def add(self, kind, point, radius, parent):
        self.nodes.append((len(self.nodes) + 1, kind, point[0], point[1], point[2], radius, parent))
        return len(self.nodes)


def grow(neuron, random, kind, start, point, direction, radius, budget):
    """Grows one stem from node `start`: sections of a few steps, each
    forking in two, until `budget` nodes are made."""
    pending = [(start, point, direction, radius, budget)]
    while pending:
        parent, point, direction, radius, budget = pending.pop()
        steps = min(budget, int(random.between(6, 14)))
        end_radius = max(0.4, radius * 0.75)
        for step in range(steps):
            direction = turned(direction, random, 0.25)
            length = random.between(1.2, 1.8)
            point = tuple(p + length * d for p, d in zip(point, direction))
            r = radius + (end_radius - radius) * (step + 1) / steps
            parent = neuron.add(kind, point, round(r, 3), parent)
        budget -= steps
        if budget < 2:
            if budget == 1:
                pending.append((parent, point, direction, end_radius, 1))
            continue
        share = int(budget * random.between(0.35, 0.65))
        # The second branch is pushed last, so it grows first: the file's
        # order is that of the growth, not the written one.
        for part, bend in ((budget - share, 0.7), (share, -0.7)):
            if part > 0:
                side = normalised((direction[2] * bend, 0.3 * bend, -direction[0] * bend))
                new = normalised(tuple(d + s for d, s in zip(direction, side)))
                pending.append((parent, point, new, end_radius, part))


def make_neuron(nodes, seed):
    random = Sequence(seed)
    neuron = Neuron()
    soma = 5.0
    centre = neuron.add(1, (0.0, 0.0, 0.0), soma, -1)
    neuron.add(1, (0.0, soma, 0.0), soma, centre)
    neuron.add(1, (0.0, -soma, 0.0), soma, centre)
    left = max(0, nodes - 3)
    stems = [(2, (0.0, -1.0, 0.0), 1.4, left * 30 // 100),
             (4, (0.0, 1.0, 0.0), 2.4, left * 25 // 100)]
    basal = left - stems[0][3] - stems[1][3]
    for k in range(4):
        angle = 2 * math.pi * (k + random.between(-0.1, 0.1)) / 4
        share = basal // 4 + (1 if k < basal % 4 else 0)
        stems.append((3, (math.cos(angle), random.between(-0.3, 0.2), math.sin(angle)), 1.8, share))
    for kind, direction, radius, budget in stems:
        if budget <= 0:
            continue
        direction = normalised(direction)
        start = tuple(soma * 0.8 * d for d in direction)
        grow(neuron, random, kind, centre, start, direction, radius, budget)
    return neuron


def main():
    parser = argparse.ArgumentParser(description="Writes a synthetic neuron as an SWC file.")
    parser.add_argument("--nodes", type=int, default=600, help="how many nodes (default 600)")
    parser.add_argument("--seed", type=int, default=1, help="which neuron (default 1)")
    parser.add_argument("--chain", action="store_true",
                        help="the same dots as a plain dot file of one strand")
    parser.add_argument("--output", help="the file to write (default: standard output)")
    args = parser.parse_args()
    if args.nodes < 3:
        parser.error("--nodes must be 3 or more (the soma has three)")
    neuron = make_neuron(args.nodes, args.seed)
    lines = []
    if args.chain:
        lines.append(";zelk 2\n")
        for (_, kind, x, y, z, r, _) in neuron.nodes:
            colour = TYPE_COLOURS.get(kind, OTHER_COLOUR)
            lines.append("%.3f %.3f %.3f %.3f %s\n" % (x, y, z, r, colour))
    else:
        lines.append("# synthetic neuron, made by examples/make_neuron.py --nodes %d --seed %d\n"
                     % (args.nodes, args.seed))
        lines.append("# id type x y z radius parent\n")
        for (n, kind, x, y, z, r, parent) in neuron.nodes:
            lines.append("%d %d %.3f %.3f %.3f %.3f %d\n" % (n, kind, x, y, z, r, parent))
    out = open(args.output, "w") if args.output else sys.stdout
    out.writelines(lines)
    if args.output:
        out.close()


if __name__ == "__main__":
    main()
