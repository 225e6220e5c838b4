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
# The matrix operations. Giac answers some of its matrix functions as lists of lists, which read back as lists:
# matrix() makes them matrices again. Giac takes some functions of square matrices to others (the determinant of a 2 by 3
# matrix is -3 to it): vmrsquare refuses those. Equality with 0 is asked by member, as = makes Giac note its test.
vmrsquare := proc(a) if rowdim(a) <> coldim(a) then error("the matrix is not square") fi; a end:
vmrinverse := proc(a) if member(normal(det(vmrsquare(a))), [0]) then error("the matrix is singular") fi; matrix(inverse(a)) end:
vmrdet := proc(a) det(vmrsquare(a)) end:
vmrtrace := proc(a) trace(vmrsquare(a)) end:
vmreigenvals := proc(a) eigenvals(vmrsquare(a)) end:
vmrgauss := proc(a) matrix(ref(a)) end:
vmrrref := proc(a) matrix(rref(a)) end:
vmrjordan := proc(a) matrix(jordan(vmrsquare(a))) end:
vmrconcat := proc() local a; a := args; matrix(augment(op(2 .. nops(a), a))) end:
# Giac's adjoint_matrix gives the coefficients of the characteristic polynomial and the matrices B[k] of
# (xI-A)^(-1) = sum of B[k] x^(n-k) over the polynomial; the adjugate is (-1)^(n-1) B[n].
vmradjugate := proc(a) local n; n := rowdim(vmrsquare(a)); if n = 1 then return matrix([[1]]) fi; matrix((-1)^(n-1)*adjoint_matrix(a)[2][n]) end:
# The condition number in the infinity norm, exact where the entries are; a singular matrix's is infinite.
vmrcond := proc(a) if member(normal(det(vmrsquare(a))), [0]) then return infinity fi; matrix_norm(a, inf)*matrix_norm(inverse(a), inf) end:
# The 2-norm: the largest singular value of a matrix, the Euclidean length of a vector (Giac's norm(v,2) is another).
vmrnorm := proc(a, p) if is_matrix(a) then sqrt(max(eigenvals(trn(a)*a))) else l2norm(a) fi end:
vmrsingularvals := proc(a) sqrt(eigenvals(trn(a)*a)) end:
vmrorthog := proc(a) local n; n := rowdim(a); if n <> coldim(a) then return false fi; evalb(simplify(transpose(a)*a) = idn(n)) end:
# A set of vectors, each marked as one (vmrvector stays unevaluated; the answer names it vector).
vmrvectors := proc(l) local k; if nops(l) = 0 then return set[] fi; set[seq(vmrvector(l[k]), k = 1 .. nops(l))] end:
vmrnullspace := proc(a) vmrvectors(kernel(a)) end:
vmrrowbasis := proc(a) local r, k; r := rref(a); vmrvectors([seq(r[k], k = 1 .. rank(a))]) end:
vmrcolbasis := proc(a) vmrrowbasis(transpose(a)) end:
# Each eigenvalue with its multiplicity and the basis of its eigenvectors (member compares without Giac's warning on
# radicals).
vmreigenvects := proc(a) local v, s, k, j, m, r; v := [eigenvals(vmrsquare(a))]; s := set[op(v)]; r := NULL; for k from 1 to nops(s) do m := 0; for j from 1 to nops(v) do if member(v[j], [s[k]]) then m := m + 1 fi od; r := r, [s[k], m, vmrvectors(kernel(a - s[k]*idn(rowdim(a))))] od; r end:
# Decompositions as sequences of matrices whose product is the matrix: P L U, Q R, and U S W with W the transpose of
# Giac's V (the singular value decomposition is numeric).
vmrlu := proc(a) local r; r := [lu(a)]; matrix(transpose(permu2mat(r[1]))), matrix(r[2]), matrix(r[3]) end:
vmrqr := proc(a) local r; r := simplify([qr(a)]); matrix(r[1]), matrix(r[2]) end:
vmrsvd := proc(a) local r; r := [svd(evalf(a))]; matrix(r[1]), matrix(diag(r[2])), matrix(transpose(r[3])) end:
vmrsmith := proc(a) matrix([ismith(a)][2]) end:
# The Frobenius (rational canonical) form: the companion matrices of the invariant factors, which the Smith form of
# xI-A holds on its diagonal.
vmrfrobenius := proc(a) local d, b, k; d := [smith(vmrz*idn(rowdim(vmrsquare(a)))-a)][2]; b := []; for k from 1 to rowdim(a) do if degree(d[k,k], vmrz) > 0 then b := [op(b), companion(d[k,k], vmrz)] fi od; if nops(b) = 1 then matrix(normal(b[1])) else matrix(normal(diag(op(b)))) fi end:
# Ryser's formula over the subsets of the columns (a recursion would make Giac note it when the library is read).
vmrpermanent := proc(a) local n, m, b, s, p, i, j, r; n := rowdim(vmrsquare(a)); r := 0; for m from 1 to 2^n-1 do b := convert(m, base, 2); p := (-1)^add(b[j], j = 1 .. nops(b)); for i from 1 to n do s := 0; for j from 1 to nops(b) do if b[j] = 1 then s := s + a[i,j] fi od; p := p*s od; r := r + p od; expand((-1)^n*r) end:
# Bareiss's fraction-free elimination: every division is exact.
vmrffgauss := proc(a) local m, n, c, r, i, j, k, p; m := matrix(a); n := rowdim(m); c := coldim(m); r := 1; p := 1; for k from 1 to c do if r <= n then i := r; while i <= n and member(m[i,k], [0]) do i := i + 1 od; if i <= n then if i <> r then m := swaprow(m, i, r) fi; for i from r + 1 to n do for j from k + 1 to c do m[i,j] := normal((m[r,k]*m[i,j] - m[i,k]*m[r,j])/p) od; m[i,k] := 0 od; p := m[r,k]; r := r + 1 fi fi od; matrix(m) end:
# The columns made orthonormal, in their order.
vmrgramschmidt := proc(a) matrix(transpose(simplify(gramschmidt(transpose(a))))) end:
