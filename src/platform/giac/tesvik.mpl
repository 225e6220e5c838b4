# The program's own functions, read into the engine once per start.
# The value a definition assigns: the name takes what the command computes.
vmrassign := proc(v) v end:
# Calculus. Giac's own functions answer at once: inside a procedure its sum is thrown by a symbolic bound computed
# before (the next sum to infinity answers infinity). An integral needs its variable, as Maple's does.
vmrdiff := diff:
vmrsum := sum:
vmrprod := product:
# Giac's int takes its variable as written, a[3] itself, unless it is called through a parameter. Called so over
# bounds it leaves the variable assumed between them (a later differential equation in it is then solved wrong): a
# variable without assumptions before is purged of them.
vmrintof := proc(f, a) local w, r; if nops(a) = 3 then return f(a[2], a[3]) fi; if nops(a) = 5 then w := about(a[3]); r := f(a[2], a[3], a[4], a[5]); if member(w, [a[3]]) then eval(subs(vmrV = a[3], 'purge(vmrV)')) fi; return r fi; error("the integral needs its variable") end:
vmrint := proc() vmrintof(int, args) end:
# Giac's type(n, integer) answers a type, not whether n has it.
vmrisint := proc(n) if type(n) = DOM_INT then true else false fi end:
# A mixed number: the whole part and the proper fraction (a negative one negated whole).
vmrmixnum := proc(q) if q < 0 then return -propfrac(-q) fi; propfrac(q) end:
vmrmod := proc(a, m) a mod m end:
# f' of a user function f at its argument: the derivative of the given order.
vmrprime := proc(f, l, n) if nops(l) <> 1 then error("primes mark the derivative of a function of one variable") fi; subs(vmrt = l[1], diff(f(vmrt), vmrt $ n)) end:
# Powers of matrices: an integer power; a negative one of an invertible matrix only. A vector (a list, a matrix of
# one row or column) is squared only, as its dot product with itself. A vector-valued exponent of a scalar raises it
# to each entry.
vmrmatpow := proc(a, p) local k, v; if type(a) = DOM_LIST then if is_matrix(a) and rowdim(a) > 1 and coldim(a) > 1 then if not vmrisint(p) then error("a matrix is raised to integer powers only") fi; if p < 0 then return vmrinverse(a)^(-p) fi; return matrix(vmrsquare(a)^p) fi; if p <> 2 then error("a vector is raised to the power 2 only, its dot product with itself") fi; v := flatten(a); return dot(v, v) fi; if type(p) = DOM_LIST then return [seq(a^p[k], k = 1 .. nops(p))] fi; a^p end:
vmrpwr := vmrmatpow:
vmrhtranspose := proc(a) matrix(trn(a)) end:
# The combinations of the Combine commands, by the number the command writes.
vmrcombine := proc(e, k) if k = 0 then return tcollect(e) fi; if k = 1 then return combine(e, exp) fi; if k = 2 then return simplify(e) fi; if k = 3 then return lncollect(e) fi; error("this combination is not available") end:
# Integration by parts of the integral of f in x with the part u: u*v minus the integral of v*u', where v' = f/u.
# Giac has computed an integral it can before the call, and its value is the answer.
vmrintparts := proc(F, u) local x, v, r; if op(0, F) <> integrate then return F fi; x := op(2, F); v := vmrintof(int, [0, normal(op(1, F)/u), x]); if op(0, v) = integrate then error("no antiderivative of the other factor is found") fi; r := normal(v*diff(u, x)); if nops(F) = 2 then return u*v - vmrintof(int, [0, r, x]) fi; normal(subs(x = op(4, F), u*v) - subs(x = op(3, F), u*v) - vmrintof(int, [0, r, x, op(3, F), op(4, F)])) end:
# The change of variable of an integral (Giac's subst changes the differential and the bounds too).
vmrchangevar := proc(e, F) subst(F, e) end:
# The iterates of a function of one unknown from the start value: the start value and the count values after it.
vmriterates := proc(f, x0, n) local v, r, k; v := indets(f); if nops(v) <> 1 then error("the function to iterate needs exactly one unknown") fi; r := [x0]; for k from 1 to n do r := [op(r), simplify(subs(v[1] = r[nops(r)], f))] od; r end:
# A vector potential of a field without divergence in the basis's variables.
vmrvecpot := proc(F, b) local f; if is_matrix(F) then f := F[1] else f := F fi; if normal(divergence(f, b)) <> 0 then error("the field has a divergence and no vector potential") fi; vmrvector(vpotential(f, b)) end:
# Fill and random matrices, random numbers.
vmrzmat := proc(r, c) matrix(r, c, 0) end:
vmrimat := proc(r, c) matrix(r, c, (j, k) -> if j = k then 1 else 0 fi) end:
# A Jordan block of the value; a band whose middle value lies on the diagonal, those before it below, those after above.
vmrJBmat := proc(v, r, c) matrix(r, c, (j, k) -> if j = k then v elif k = j + 1 then 1 else 0 fi) end:
vmrBand := proc(l, r, c) local m; if irem(nops(l), 2) = 0 then error("a band takes an odd number of values") fi; m := (nops(l) + 1)/2; matrix(r, c, (j, k) -> if abs(k - j) < m then l[m + k - j] else 0 fi) end:
# Integer entries in the range, plain (kind 0 or 1), symmetric (2), antisymmetric (3) or upper triangular (4).
vmrrandmat := proc(r, c, kind, b) local lo, hi, m, j, k; lo := op(1, b); hi := op(2, b); if not vmrisint(lo) or not vmrisint(hi) or lo > hi then error("the bounds of the entries must be integers, the lower first") fi; if kind > 1 and r <> c then error("the matrix must be square") fi; m := matrix(r, c, 0); for j from 1 to r do for k from 1 to c do if kind < 2 or (kind = 2 and k >= j) or (kind = 3 and k > j) or (kind = 4 and k >= j) then m[j,k] := lo + rand(hi - lo + 1) fi od od; if kind = 2 then m := m + transpose(m) - diag(seq(m[j,j], j = 1 .. r)) fi; if kind = 3 then m := m - transpose(m) fi; matrix(m) end:
vmrrandbin := proc(n, p, c) if not vmrisint(n) or n < 0 or p < 0 or p > 1 then error("the binomial distribution takes a whole number of trials and a probability") fi; randvector(c, binomial, n, p) end:
vmrrandpoisson := proc(m, c) if m <= 0 then error("the Poisson distribution takes a positive mean") fi; randvector(c, poisson, m) end:
vmrsetseed := proc(n) srand(n) end:
# The area under f over the range by n boxes whose heights are taken at the left, the middle or the right of
# each (kind 1, 2, 3); the variable is the single unknown when 0 is written for it.
vmraprxarea := proc(f, x, b, n, kind) local v, lo, h, s, r, k; if not vmrisint(n) or n < 1 then error("the boxes are counted by a positive whole number") fi; v := x; if v = 0 then v := indets(f); if nops(v) > 1 then error("the function needs exactly one unknown") fi; if nops(v) = 1 then v := v[1] else v := vmrt fi fi; lo := op(1, b); h := (op(2, b) - lo)/n; s := (kind - 1)/2; r := 0; for k from 0 to n - 1 do r := r + subs(v = lo + (k + s)*h, f) od; simplify(r*h) end:
# Definitions kept in a document: assumptions (Giac's assume takes a[k] as written unless asked to evaluate it;
# the answer lists them), and a name given a value by a text "name:value" whose name is an
# identifier and whose value holds no quote, statement or assignment.
vmrsatisfy := proc() local a, k; a := args; for k from 2 to nops(a) do eval(assume(a[k])) od; a[2 .. nops(a)] end:
vmrsetassigns := proc(t) local c, k, p; c := asc(t); p := 0; for k from 1 to nops(c) do if p = 0 and c[k] = 58 then p := k fi od; if p < 2 then error("a definition text is name:value") fi; for k from 1 to nops(c) do if member(c[k], [34, 39, 59, 96]) or (k > p and member(c[k], [58, 61])) or (k < p and not (c[k] = 95 or (c[k] >= 48 and c[k] <= 57 and k > 1) or (c[k] >= 65 and c[k] <= 90) or (c[k] >= 97 and c[k] <= 122))) then error("a definition text is name:value") fi od; expr(cat(t[1 .. p - 1], ":=", t[p + 1 .. nops(c)])) end:
# The exact solution of differential equations (with their initial conditions) for the unknown functions of the set
# that ends the arguments. Giac's desolve takes its unknown as written, so the call is built. An equation it cannot
# solve answers NoSol: the question sent back would read as a solution. Giac's constants c_0, c_1, ... answer as c0,
# c1, ..., which the answer reader takes as c with its index.
vmrdsolve := proc() local a, u, s; a := args; u := a[nops(a)]; if nops(u) = 1 then u := u[1] else u := [op(u)] fi; s := eval(subs(vmrU = u, vmrW = [op(2 .. nops(a) - 1, a)], 'desolve(vmrW, vmrU)')); if type(s) = DOM_LIST then if nops(s) = 0 then return NoSol fi; if nops(s) = 1 then s := s[1] fi fi; if has(s, desolve) then return NoSol fi; subs(c_0 = c0, c_1 = c1, c_2 = c2, c_3 = c3, s) end:
# A numeric solution: kept as ftp<n> (n its number, the last argument), which a plot of it integrates; the answer
# names the unknowns. Removing the solution purges ftp<n>; 0 when there was none.
vmrdelodeproc := proc(n) if type(expr(cat("ftp", n))) = DOM_IDENT then return 0 fi; expr(cat("purge(ftp", n, ")")); 1 end:
vmrdsolvenum := proc() local a, k, s, w; a := args; k := nops(a); s := [op(2 .. k - 3, a)]; if nops(s) = 1 then s := s[1] fi; w := a[k - 1]; vmrdelodeproc(a[k]); assign(expr(cat("ftp", a[k])), vmrodenumeric(s, a[k - 2])); if nops(w) = 1 then return w[1] fi; w end:
# The unknown functions of differential equations (the names ending in ODE that are applied) and the numeric
# solution's own call are no free names of a plot of a solution.
vmrodeheads := proc(e) local v, h; h := [vmrodenumeric]; for v in lvar(e) do if type(v) <> DOM_IDENT and type(feuille(v)) = DOM_LIST and nops(feuille(v)) = 2 and type(feuille(v)[1]) = DOM_IDENT and right(string(feuille(v)[1]), 3) = "ODE" then h := [op(h), feuille(v)[1]] fi od; set[op(h)] end:
vmrindets := proc(e) local s; s := indets(e); if type(s, list) then s := set[op(s)] fi; s minus vmrodeheads(e) end:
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
vmrsolve := proc() local a, s, k; a := args; if nops(a) = 3 then s := solve(a[2], a[3]); if nops(s) = 0 then return NoSol fi; return seq(set[op(s[k])], k = 1 .. nops(s)) fi; if nops(indets(a[2])) > 1 then return needvars fi; s := [solve(a[2], indets(a[2])[1])]; if nops(s) = 1 and member(s[1], [[]]) then return NoSol fi; set[op(s)] end:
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
# The norm of the index: 2 (the Matrices menu's) the largest singular value of a matrix and the Euclidean length of
# a vector (Giac's norm(v,2) is another); the Frobenius norm; the infinity norm (a matrix's largest row sum); 1 (its
# largest column sum); any other p of a vector the p-th root of the sum of the p-th powers; of a scalar its absolute
# value.
vmrnorm := proc(a, p) local v, r, k; if type(a) <> DOM_LIST then return abs(a) fi; if member(p, [frobenius, Frobenius]) then return l2norm(flatten(a)) fi; if is_matrix(a) and rowdim(a) > 1 and coldim(a) > 1 then if member(p, [2]) then return sqrt(max(eigenvals(trn(a)*a))) fi; if member(p, [inf, Infinity]) then return matrix_norm(a, inf) fi; if member(p, [1]) then return matrix_norm(a, 1) fi; error("this norm of a matrix is not available") fi; v := flatten(a); if member(p, [2]) then return l2norm(v) fi; if member(p, [inf, Infinity]) then return maxnorm(v) fi; r := 0; for k from 1 to nops(v) do r := r + abs(v[k])^p od; r^(1/p) end:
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
# Units. A command with units gives the unit picker the value with every unit replaced by its value in SI base units,
# then the same expression with the units by name; `vmrunits` (appended at build time) lists each unit name with that
# value. The answer is the value in the units of the expression's first term (of each entry of a vector or matrix),
# refused when the terms' units differ in dimension. Temperatures written in absolute kelvin (tmpKQU) answer on the
# scale of the unit named.
vmrunitnames := proc() local k; [seq(lhs(vmrunits[k]), k = 1 .. nops(vmrunits))] end:
vmrunitfree := proc(w) local n, k; n := vmrunitnames(); for k from 1 to nops(n) do if has(w, n[k]) then return false fi od; not has(w, tmpKQU) end:
# The product of the unit names of a term with their powers; a unit inside a function's argument is none of them.
vmrunitpart := proc(t) local n, k, w, p; n := vmrunitnames(); p := 1; for k from 1 to nops(n) do if has(t, n[k]) then w := normal(n[k]*diff(t, n[k])/t); if type(w) = DOM_INT then p := p*n[k]^w fi fi od; p end:
vmrpickone := proc(v, u) local t, p, q; t := expand(u); if type(t) = DOM_SYMBOLIC and op(0, t) = '+' then t := op(1, t) fi; p := vmrunitpart(t); if has(v, tmpKQU) then q := normal(subs(KQU = tmpKQU, v)/tmpKQU); if not vmrunitfree(q) then error("the units of the terms do not match") fi; if p = tmpCQU then return (q - 273.15)*p fi; if p = tmpFQU then return (1.8*q - 459.67)*p fi; if p = KQU then return q*p fi; error("the units of the terms do not match") fi; q := normal(v/subs(vmrunits, p)); if not vmrunitfree(q) then error("the units of the terms do not match") fi; q*p end:
vmrpickunit := proc(v, u) local j, k; if type(u) <> DOM_LIST then return vmrpickone(v, u) fi; if is_matrix(u) then return matrix([seq([seq(vmrpickone(v[j][k], u[j][k]), k = 1 .. nops(u[j]))], j = 1 .. nops(u))]) fi; [seq(vmrpickone(v[k], u[k]), k = 1 .. nops(u))] end:
