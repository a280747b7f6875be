#!/usr/bin/env python3
# Runs every scene generator (tools/gen_*/gen.py) into a fresh folder and compares each file it
# writes with the one in content/: a hand edit of a generated file, or a generator change whose
# output was not regenerated, fails here.  python3 tools/check_generated.py [WORK_DIR]
import filecmp
import glob
import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)


def main():
    work = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix="shift-generated-")
    generators = sorted(glob.glob(os.path.join(TOOLS, "gen_*", "gen.py")))
    if not generators:
        sys.exit("no generators under tools/gen_*/gen.py")
    faults, checked = [], 0
    for gen in generators:
        name = os.path.relpath(gen, REPO)
        out = os.path.join(work, os.path.basename(os.path.dirname(gen)))
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        run = subprocess.run([sys.executable, gen, out], capture_output=True, text=True)
        if run.returncode != 0:
            faults.append(f"{name}: failed ({run.returncode}):\n{run.stdout}{run.stderr}")
            continue
        written = [os.path.relpath(os.path.join(d, f), out) for d, _, fs in os.walk(out) for f in fs]
        if not written:
            faults.append(f"{name}: wrote nothing")
        for rel in sorted(written):
            checked += 1
            shipped = os.path.join(REPO, rel)
            if not os.path.exists(shipped):
                faults.append(f"{rel}: written by {name} but missing from the repository; run python3 {name}")
            elif not filecmp.cmp(shipped, os.path.join(out, rel), shallow=False):
                faults.append(f"{rel}: differs from what {name} writes (edited by hand, or not regenerated); "
                              f"run python3 {name} and commit the result, or diff against {os.path.join(out, rel)}")
    for f in faults:
        print(f)
    print(f"{len(generators)} generators, {checked} files, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
