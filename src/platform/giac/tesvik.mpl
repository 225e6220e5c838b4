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
# The operations that work on some of the unknowns: with the variables named last they compute; without, an input
# with one unknown takes it, and one with several answers needvars (needconstrainedvars for extrema under
# constraints), and the program asks the user which. Giac's args is the list of the function and its arguments.
vmrvarof := proc(a) local s; if nops(a) = 3 then return [a[3]] fi; s := indets(a[2]); if nops(s) = 1 then [s[1]] else [] fi end:
vmrsolve := proc() local a, s, k; a := args; if nops(a) = 3 then s := solve(a[2], a[3]); if nops(s) = 0 then return NoSol fi; return seq(set[op(s[k])], k = 1 .. nops(s)) fi; if nops(indets(a[2])) > 1 then return needvars fi; s := solve(a[2], indets(a[2])); if nops(s) = 0 then return NoSol fi; set[seq(rhs(s[k][1]), k = 1 .. nops(s))] end:
vmrcollect := proc() local w, v, p, r, c, k; w := vmrvarof(args); if nops(w) = 0 then return needvars fi; v := w[1]; p := expand(args[2]); r := 0; for k from 0 to degree(p, v) do c := coeff(p, v, k); if nops(indets(c)) > 0 then c := factor(c) fi; r := r + c*v^k od; r end:
vmrsort := proc() local w, v, p, r, k; w := vmrvarof(args); if nops(w) = 0 then return needvars fi; v := w[1]; p := expand(args[2]); r := 0; for k from degree(p, v) to 0 by -1 do r := r + coeff(p, v, k)*v^k od; r end:
vmrdivide := proc() local a, s, v; a := args; if nops(a) = 4 then v := a[4] else s := indets([a[2], a[3]]); if nops(s) = 1 then v := s[1] else return needvars fi fi; quo(a[2], a[3], v) + rem(a[2], a[3], v)/a[3] end:
vmrroots := proc() local w; w := vmrvarof(args); if nops(w) = 0 then return needvars fi; roots(args[2], w[1]) end:
vmrcompanion := proc() local w; w := vmrvarof(args); if nops(w) = 0 then return needvars fi; companion(args[2], w[1]) end:
vmrparfrac := proc() local w; w := vmrvarof(args); if nops(w) = 0 then return needvars fi; partfrac(args[2], w[1]) end:
vmrcharpoly := proc() local a; a := args; if nops(a) = 2 then return needvars fi; charpoly(a[2], a[3]) end:
vmrminpoly := proc() local a; a := args; if nops(a) = 2 then return needvars fi; pmin(a[2], a[3]) end:
vmrfieldvars := proc(a) if nops(a) = 3 then return a[3] fi; if nops(indets(a[2])) = 1 then indets(a[2]) else [] fi end:
vmrjacobian := proc() local f, v, i, j; v := vmrfieldvars(args); if nops(v) = 0 then return needvars fi; f := args[2]; [seq([seq(diff(f[i], v[j]), j = 1 .. nops(v))], i = 1 .. nops(f))] end:
vmrscalarpot := proc() local v; v := vmrfieldvars(args); if nops(v) = 0 then return needvars fi; potential(args[2], v) end:
vmrextrema := proc() local a, f, v, c, m, g, s, j, k; a := args; f := a[2]; if nops(a) = 3 then return needconstrainedvars fi; c := []; if nops(a) = 2 then v := indets(f); if nops(v) > 1 then return needvars fi else v := [op(a[nops(a)])]; for k from 3 to nops(a) - 1 do if subtype(a[k]) = 2 then c := [op(c), op(a[k])] else c := [op(c), a[k]] fi od fi; m := [op(1 .. nops(c), [vmrl1, vmrl2, vmrl3, vmrl4, vmrl5, vmrl6, vmrl7, vmrl8])]; g := f; for k from 1 to nops(c) do g := g - m[k]*(lhs(c[k]) - rhs(c[k])) od; s := solve([seq(diff(g, v[k]) = 0, k = 1 .. nops(v)), op(c)], [op(v), op(m)]); if nops(s) = 0 then return NoSol fi; seq(set[op(1 .. nops(v), s[j])], j = 1 .. nops(s)) end:
