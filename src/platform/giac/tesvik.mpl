# The program's own functions, read into the engine once per start.
vmrindets := proc(e) local s; s := indets(e); if type(s, list) then s := set[op(s)] fi; s end:
vmrdelodeproc := proc(n) NULL end:
# A logarithm to a base, simplified (its own name: the catalogue's simplify is the Simplify command's).
vmrsimplifylog := proc(e) simplify(e) end:
# Giac's args is the list of the function and its arguments.
vmrmatsum := proc() local a, r, k; a := args; r := a[2]; for k from 3 to nops(a) do r := r+a[k] od; r end:
vmrmatprod := proc() local a, r, k; a := args; r := a[2]; for k from 3 to nops(a) do r := r*a[k] od; r end:
# The Expand command's function (a mixed number has one of its own).
vmrexpand := proc(e) expand(e) end:
