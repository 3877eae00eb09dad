#!/usr/bin/env python3
"""Writes an SQLite archive of DRAWS random draws (fair draws of five numbers from 1 to 90
on the ten wheels and the national wheel), one a day from 1 January 1500, for the
benchmarks of a history far longer than the real one:

    bench/make_large_archive.py PATH [DRAWS]      (DRAWS defaults to 300000)

The tables and columns are those the program reads (ANNO, CONCORSO, E1..E5, DATA); the
draws are numbered within their year. A fixed seed gives the same archive every time."""

import datetime
import os
import random
import sqlite3
import sys

TABLES = ["bari", "Cagliari", "Firenze", "genova", "Milano", "napoli", "Palermo", "roma", "torino", "venezia",
          "nazionale"]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    path = sys.argv[1]
    draws = int(sys.argv[2]) if len(sys.argv) > 2 else 300000
    if os.path.exists(path):
        sys.exit(f"{path} exists already; give a new path")
    rng = random.Random(20261218)
    day = datetime.date(1500, 1, 1)
    keys = []
    number, year = 0, day.year
    for _ in range(draws):
        if day.year != year:
            year, number = day.year, 0
        number += 1
        keys.append((day.year, number, day.isoformat()))
        day += datetime.timedelta(days=1)
    db = sqlite3.connect(path)
    for table in TABLES:
        db.execute(f"CREATE TABLE {table} (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, "
                   "E4 INTEGER, E5 INTEGER, DATA TEXT)")
        db.executemany(f"INSERT INTO {table} VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       ((y, n, *rng.sample(range(1, 91), 5), date) for (y, n, date) in keys))
        db.commit()
    db.close()


if __name__ == "__main__":
    main()
