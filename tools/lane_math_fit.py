#!/usr/bin/env python3
"""Prints the minimax coefficients of the sounding oscillators' batched sin and 2^f (source/engine/maths/LaneMath.cpp),
each fitted by a Remez exchange in mpmath at 60 digits against the relative error of the whole function on its
reduced range, then rounded to doubles, with the worst relative error of the rounded polynomial.

    python3 tools/lane_math_fit.py"""

import mpmath

mpmath.mp.dps = 60


def remez(f, basis, a, b, terms, rounds=12):
    """Coefficients c of sum c_k basis(k, x) minimising max |1 - p(x) / f(x)| on [a, b]."""
    n = terms
    xs = [a + (b - a) * (1 - mpmath.cos(mpmath.pi * i / (n))) / 2 for i in range(n + 1)]
    grid = [a + (b - a) * mpmath.mpf(i) / 4000 for i in range(4001)]
    for _ in range(rounds):
        rows = [[basis(k, x) for k in range(n)] + [(-1) ** i * f(x)] for i, x in enumerate(xs)]
        sol = mpmath.lu_solve(mpmath.matrix(rows), mpmath.matrix([f(x) for x in xs]))
        c = [sol[k] for k in range(n)]
        err = [1 - sum(c[k] * basis(k, x) for k in range(n)) / f(x) for x in grid]
        # one extremum per run of equal sign
        runs, start = [], 0
        for i in range(1, len(grid) + 1):
            if i == len(grid) or mpmath.sign(err[i]) != mpmath.sign(err[start]):
                best = max(range(start, i), key=lambda j: abs(err[j]))
                runs.append(best)
                start = i
        while len(runs) > n + 1:
            drop = min(range(len(runs)), key=lambda j: abs(err[runs[j]]))
            runs.pop(drop)
        if len(runs) == n + 1:
            xs = [grid[j] for j in runs]
    return c


def worst(f, basis, coefficients, a, b, samples=20000):
    return max(abs(1 - sum(coefficients[k] * basis(k, x) for k in range(len(coefficients))) / f(x))
               for x in (a + (b - a) * mpmath.mpf(i) / samples for i in range(samples + 1)) if f(x) != 0)


def report(name, f, basis, a, b, terms):
    c = [float(v) for v in remez(f, basis, a, b, terms)]
    print(f"{name} ({terms} terms): worst relative error {mpmath.nstr(worst(f, basis, c, a, b), 3)}")
    print("    " + ", ".join(v.hex() for v in c))


two_pi = 2 * mpmath.pi
# sin (2 pi t) = t P(t^2) for |t| <= 1/4: fitted as P(u) against sin (2 pi sqrt u) / sqrt u on u in (0, 1/16].
turn_sine = lambda u: two_pi if u == 0 else mpmath.sin(two_pi * mpmath.sqrt(u)) / mpmath.sqrt(u)
report("sin (2 pi t) / t in t^2", turn_sine, lambda k, u: u ** k, mpmath.mpf(0), mpmath.mpf(1) / 16, 8)

# 2^f for |f| <= 1/256.
report("2^f", lambda f: mpmath.power(2, f), lambda k, f: f ** k, -mpmath.mpf(1) / 256, mpmath.mpf(1) / 256, 5)

