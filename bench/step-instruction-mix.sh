#!/usr/bin/env bash
# The instructions one ephemeris line executes, counted by kind.
#
# Single-steps, under gdb, one call of each of the three routines a step line
# runs: the model's step (Propagate), the step's elements and calendar date
# (WriteStep, which then calls the line formatter), and the line formatter
# (WriteStepLine). It prints, for each, how many instructions ran and how
# many of them were 80-bit loads and stores (fldt, fstpt), divisions, square
# roots and 64-bit loads. Unlike a time, these counts do not move with the
# load on a shared machine, so a change to the step can be judged by them
# first: bench/x87_memory_bench gives what each kind costs here.
#
#   bench/step-instruction-mix.sh [program] [element-set file] [call]
#     program: default build/sgp4ephem (a release build: it has the symbols)
#     element-set file: default tests/reference/catalogue.tle, whose first
#       satellite is a near-Earth orbit with full drag
#     call: which call of each routine to follow (default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/sgp4ephem}")
elements=$(realpath "${2:-tests/reference/catalogue.tle}")
call=${3:-100}

for tool in gdb objdump nm python3; do
  command -v "$tool" > /dev/null || { echo "needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Offset of each routine in the program (the elements routine is a local
# function of the run, so it is found by its name in the symbol table).
offset_of() {  # demangled-name-pattern
  nm -C "$program" | grep -E " [tTwW] $1" | grep -v '\.cold' | head -1 | cut -d' ' -f1
}
propagate=$(offset_of 'sgp4ephem::detail::Propagate\(')
digest=$(offset_of 'sgp4ephem::detail::\(anonymous namespace\)::WriteStep\(void')
line=$(offset_of 'sgp4ephem::detail::WriteStepLine\(')
for name in propagate digest line; do
  [ -n "${!name}" ] || { echo "no symbol for $name in $program" >&2; exit 1; }
done

objdump -d --no-show-raw-insn "$program" > "$work/program.s"

cat > "$work/trace.py" <<EOF
import gdb
gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("starti", to_string=True)
# The program is position-independent: find where it was loaded.
base = None
for row in gdb.execute("info proc mappings", to_string=True).splitlines():
    fields = row.split()
    if fields and fields[-1] == "$program" and fields[0].startswith("0x"):
        base = int(fields[0], 16) - int(fields[3], 16)
        break
targets = [("Propagate", 0x$propagate), ("WriteStep", 0x$digest), ("WriteStepLine", 0x$line)]
for name, offset in targets:
    stop = gdb.Breakpoint("*0x%x" % (base + offset), internal=True)
    stop.ignore_count = $call - 1
    gdb.execute("continue", to_string=True)
    stop.delete()
    entry_sp = int(gdb.parse_and_eval("\$sp"))
    with open("$work/" + name + ".pcs", "w") as out:
        # Until the routine returns: the stack pointer rises above its entry.
        while int(gdb.parse_and_eval("\$sp")) <= entry_sp:
            out.write("%x\n" % (int(gdb.parse_and_eval("\$pc")) - base))
            gdb.execute("stepi", to_string=True)
gdb.execute("kill")
EOF

cd "$work"
printf 'i\nc\n72\n%s\n' "$elements" > answers.txt
gdb -q -batch -x trace.py --args "$program" --threads 1 < answers.txt > gdb.log 2>&1 ||
  { cat gdb.log >&2; exit 1; }

python3 - "$work" <<'EOF'
import re, sys, collections
work = sys.argv[1]
kinds = {}
for row in open(work + "/program.s"):
    m = re.match(r"\s+([0-9a-f]+):\s+(\S+)", row)
    if m:
        kinds[int(m.group(1), 16)] = m.group(2)
def kind(op):
    if op == "fldt": return "80-bit load"
    if op == "fstpt": return "80-bit store"
    if op.startswith("fdiv"): return "division"
    if op == "fsqrt": return "square root"
    if op in ("fldl", "flds"): return "64/32-bit load"
    return None
columns = ["80-bit load", "80-bit store", "division", "square root", "64/32-bit load"]
print("%-14s %12s" % ("routine", "instructions") + "".join(" %15s" % c for c in columns))
for name in ("Propagate", "WriteStep", "WriteStepLine"):
    pcs = [int(x, 16) for x in open(work + "/" + name + ".pcs")]
    counts = collections.Counter(kind(kinds.get(p, "?")) for p in pcs)
    print("%-14s %12d" % (name, len(pcs)) + "".join(" %15d" % counts[c] for c in columns))
print("(WriteStep's count includes the WriteStepLine call it makes.)")
EOF
