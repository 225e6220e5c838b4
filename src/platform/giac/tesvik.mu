// The program's own functions for the MuPAD engine, read into Giac's MuPAD mode once per start. Names that MuPAD
// writes with "::" arrive with "_" in their place.
ZJincludePlotLib:=proc() begin 0 end_proc:
vmrtesttype:=proc(x,t) begin if t=Dom_Matrix then return(subtype(x)==11) end_if; FALSE end_proc:
vmrlog:=(b,x)->ln(x)/ln(b):
vmrsimplifylog:=(e)->simplify(e):
linalg_det:=(m)->det(m):
linalg_nrows:=(m)->rowdim(m):
linalg_ncols:=(m)->coldim(m):
linalg_transpose:=(m)->transpose(m):
linalg_inverse:=(m)->inverse(m):
// The matrix of r rows and c columns with the entries of the list, row by row.
KZRmatrix:=(r,c,l)->matrix(r,c,l):
// The value a definition assigns: the name takes what the command computes.
vmrassign:=(v)->v:
// Calculus. Giac's own functions answer at once: inside a procedure its sum is thrown by a symbolic bound computed
// before. Its int takes its variable as written, a[3] itself, unless it is called through a parameter; an integral
// needs its variable.
vmrdiff:=diff:
vmrsum:=sum:
vmrprod:=product:
// Called so over bounds it leaves the variable assumed between them (a later differential equation in it is then
// solved wrong): a variable without assumptions before is purged of them.
vmrintof:=proc(f,a) local w,r; begin if nops(a)=3 then return(f(a[2],a[3])) end_if; if nops(a)=5 then w:=about(a[3]); r:=f(a[2],a[3],a[4],a[5]); if member(w,[a[3]]) then eval(subs(hold(purge(vmrV)),vmrV=a[3])) end_if; return(r) end_if; error("the integral needs its variable") end_proc:
vmrint:=proc() begin vmrintof(int,args) end_proc:
// Integration by parts of the integral of f in x with the part u: u*v minus the integral of v*u', where v' = f/u.
// Giac has computed an integral it can before the call, and its value is the answer.
vmrintparts:=proc(F,u) local x,v,r; begin if sommet(F)<>integrate then return(F) end_if; x:=op(F,2); v:=vmrintof(int,[0,normal(op(F,1)/u),x]); if sommet(v)=integrate then error("no antiderivative of the other factor is found") end_if; r:=normal(v*diff(u,x)); if nops(F)=2 then return(u*v-vmrintof(int,[0,r,x])) end_if; normal(subs(u*v,x=op(F,4))-subs(u*v,x=op(F,3))-vmrintof(int,[0,r,x,op(F,3),op(F,4)])) end_proc:
// The change of variable of an integral (Giac's subst changes the differential and the bounds too).
vmrchangevar:=(e,F)->subst(F,e):
vmrexpand:=(e)->expand(e):
// A mixed number: the whole part and the proper fraction (a negative one negated whole).
vmrmixnum:=proc(q) begin if q<0 then return(-propfrac(-q)) end_if; propfrac(q) end_proc:
vmrmod:=(a,m)->a mod m:
// f' of a user function f at its argument: the derivative of the given order.
vmrprime:=proc(f,l,n) begin if nops(l)<>1 then error("primes mark the derivative of a function of one variable") end_if; subs(diff(f(vmrt),vmrt$n),vmrt=l[1]) end_proc:
vmrisint:=proc(n) begin if type(n)=DOM_INT then TRUE else FALSE end_if end_proc:
// The exact solution of differential equations (with their initial conditions) for the unknown functions of the set
// that ends the arguments. Giac's desolve takes its unknown as written, so the call is built. An equation it cannot
// solve answers NoSol: the question sent back would read as a solution. Giac's constants c_0, c_1, ... answer as c0,
// c1, ..., which the answer reader takes as c with its index.
vmrdsolve:=proc() local a,u,s; begin a:=args; u:=a[nops(a)]; if nops(u)=1 then u:=u[1] else u:=[op(u)] end_if; s:=eval(subs(hold(desolve(vmrW,vmrU)),vmrU=u,vmrW=[op(a,2..nops(a)-1)])); if type(s)=DOM_LIST then if nops(s)=0 then return(NoSol) end_if; if nops(s)=1 then s:=s[1] end_if end_if; if has(s,desolve) then return(NoSol) end_if; subs(s,[c_0=c0,c_1=c1,c_2=c2,c_3=c3]) end_proc:
// Powers of matrices: an integer power; a negative one of an invertible matrix only. A vector (a list, a matrix of
// one row or column) is squared only, as its dot product with itself. A vector-valued exponent of a scalar raises it
// to each entry.
vmrmatpow:=proc(a,p) local k,v; begin if type(a)=DOM_LIST then if subtype(a)=11 and rowdim(a)>1 and coldim(a)>1 then if not vmrisint(p) then error("a matrix is raised to integer powers only") end_if; if rowdim(a)<>coldim(a) then error("the matrix is not square") end_if; if p<0 and normal(det(a))=0 then error("the matrix is singular") end_if; return(a^p) end_if; if p<>2 then error("a vector is raised to the power 2 only, its dot product with itself") end_if; v:=flatten(a); return(dot(v,v)) end_if; if type(p)=DOM_LIST then return([a^p[k] $ k=1..nops(p)]) end_if; a^p end_proc:
vmrpwr:=vmrmatpow:
vmrhtranspose:=(m)->trn(m):
// The combinations of the Combine commands, by the number the command writes.
vmrcombine:=proc(e,k) begin if k=0 then return(tcollect(e)) end_if; if k=1 then return(combine(e,exp)) end_if; if k=2 then return(simplify(e)) end_if; if k=3 then return(lncollect(e)) end_if; error("this combination is not available") end_proc:
// The iterates of a function of one unknown from the start value: the start value and the count values after it.
vmriterates:=proc(f,x0,n) local v,r,k; begin v:=indets(f); if nops(v)<>1 then error("the function to iterate needs exactly one unknown") end_if; r:=[x0]; for k from 1 to n do r:=[op(r),simplify(subs(f,v[1]=r[nops(r)]))] end_for; r end_proc:
// A vector potential of a field without divergence in the basis's variables, as a column.
vmrvecpot:=proc(F,b) local f; begin if subtype(F)=11 then f:=F[1] else f:=F end_if; if normal(divergence(f,b))<>0 then error("the field has a divergence and no vector potential") end_if; trn(matrix(1,nops(f),vpotential(f,b))) end_proc:
// Fill and random matrices, random numbers.
vmrzmat:=(r,c)->matrix(r,c,0):
vmrimat:=(r,c)->matrix(r,c,(j,k)->if j=k then 1 else 0 end_if):
// A Jordan block of the value; a band whose middle value lies on the diagonal, those before it below, those after above.
vmrJBmat:=(v,r,c)->matrix(r,c,(j,k)->if j=k then v elif k=j+1 then 1 else 0 end_if):
vmrBand:=proc(l,r,c) local m; begin if irem(nops(l),2)=0 then error("a band takes an odd number of values") end_if; m:=(nops(l)+1)/2; matrix(r,c,(j,k)->if abs(k-j)<m then l[m+k-j] else 0 end_if) end_proc:
// Integer entries in the range, plain (kind 0 or 1), symmetric (2), antisymmetric (3) or upper triangular (4).
vmrrandmat:=proc(r,c,kind,b) local lo,hi,m,j,k; begin lo:=op(b,1); hi:=op(b,2); if not vmrisint(lo) or not vmrisint(hi) or lo>hi then error("the bounds of the entries must be integers, the lower first") end_if; if kind>1 and r<>c then error("the matrix must be square") end_if; m:=matrix(r,c,0); for j from 1 to r do for k from 1 to c do if kind<2 or (kind=2 and k>=j) or (kind=3 and k>j) or (kind=4 and k>=j) then m[j,k]:=lo+rand(hi-lo+1) end_if end_for end_for; if kind=2 then m:=m+trn(m)-diag(m[j,j] $ j=1..r) end_if; if kind=3 then m:=m-trn(m) end_if; matrix(m) end_proc:
vmrrandbin:=proc(n,p,c) begin if not vmrisint(n) or n<0 or p<0 or p>1 then error("the binomial distribution takes a whole number of trials and a probability") end_if; randvector(c,binomial,n,p) end_proc:
vmrrandpoisson:=proc(m,c) begin if m<=0 then error("the Poisson distribution takes a positive mean") end_if; randvector(c,poisson,m) end_proc:
vmrsetseed:=(n)->srand(n):
// The area under f over the range by n boxes whose heights are taken at the left, the middle or the right of
// each (kind 1, 2, 3); the variable is the single unknown when 0 is written for it.
vmraprxarea:=proc(f,x,b,n,kind) local v,lo,h,s,r,k; begin if not vmrisint(n) or n<1 then error("the boxes are counted by a positive whole number") end_if; v:=x; if v=0 then v:=indets(f); if nops(v)>1 then error("the function needs exactly one unknown") end_if; if nops(v)=1 then v:=v[1] else v:=vmrt end_if end_if; lo:=op(b,1); h:=(op(b,2)-lo)/n; s:=(kind-1)/2; r:=0; for k from 0 to n-1 do r:=r+subs(f,v=lo+(k+s)*h) end_for; simplify(r*h) end_proc:
// Definitions kept in a document: assumptions (Giac's assume takes a[k] as written unless asked to evaluate it;
// the answer lists them), and a name given a value by a text "name:value" whose name is an
// identifier and whose value holds no quote, statement or assignment.
vmrsatisfy:=proc() local a,k; begin a:=args; for k from 2 to nops(a) do eval(assume(a[k])) end_for; a[2..nops(a)] end_proc:
vmrsetassigns:=proc(t) local c,k,p; begin c:=asc(t); p:=0; for k from 1 to nops(c) do if p=0 and c[k]=58 then p:=k end_if end_for; if p<2 then error("a definition text is name:value") end_if; for k from 1 to nops(c) do if contains([34,39,59,96],c[k])>0 or (k>p and contains([58,61],c[k])>0) or (k<p and not (c[k]=95 or (c[k]>=48 and c[k]<=57 and k>1) or (c[k]>=65 and c[k]<=90) or (c[k]>=97 and c[k]<=122))) then error("a definition text is name:value") end_if end_for; expr(cat(t[1..p-1],":=",t[p+1..nops(c)])) end_proc:
// The matrix operations. Giac takes some functions of square matrices to others (the determinant of a 2 by 3 matrix
// is -3 to it): vmrsquare refuses those.
vmrsquare:=proc(a) begin if rowdim(a)<>coldim(a) then error("the matrix is not square") end_if; a end_proc:
vmrinverse:=proc(a) begin if normal(det(vmrsquare(a)))=0 then error("the matrix is singular") end_if; matrix(inverse(a)) end_proc:
vmrdet:=(a)->det(vmrsquare(a)):
vmrtrace:=(a)->trace(vmrsquare(a)):
vmreigenvals:=(a)->eigenvals(vmrsquare(a)):
vmrgauss:=(a)->matrix(ref(a)):
vmrrref:=(a)->matrix(rref(a)):
vmrjordan:=(a)->matrix([jordan(vmrsquare(a))][2]):
vmrconcat:=proc() local a; begin a:=args; matrix(augment(op(a,2..nops(a)))) end_proc:
// Giac's adjoint_matrix gives the coefficients of the characteristic polynomial and the matrices B[k] of
// (xI-A)^(-1) = sum of B[k] x^(n-k) over the polynomial; the adjugate is (-1)^(n-1) B[n].
vmradjugate:=proc(a) local n; begin n:=rowdim(vmrsquare(a)); if n=1 then return(matrix([[1]])) end_if; matrix((-1)^(n-1)*adjoint_matrix(a)[2][n]) end_proc:
// The condition number in the infinity norm, exact where the entries are; a singular matrix's is infinite.
vmrcond:=proc(a) begin if normal(det(vmrsquare(a)))=0 then return(infinity) end_if; matrix_norm(a,inf)*matrix_norm(inverse(a),inf) end_proc:
// The norm of the index: 2 the largest singular value of a matrix and the Euclidean length of a vector; the
// Frobenius norm; the infinity norm (a matrix's largest row sum); 1 (its largest column sum); any other p of a vector
// the p-th root of the sum of the p-th powers; of a scalar its absolute value.
vmrnorm:=proc(a,p) local v,r,k; begin if type(a)<>DOM_LIST then return(abs(a)) end_if; if member(p,[frobenius,Frobenius]) then return(l2norm(flatten(a))) end_if; if subtype(a)=11 and rowdim(a)>1 and coldim(a)>1 then if member(p,[2]) then return(sqrt(max(eigenvals(trn(a)*a)))) end_if; if member(p,[inf,Infinity]) then return(matrix_norm(a,inf)) end_if; if member(p,[1]) then return(matrix_norm(a,1)) end_if; error("this norm of a matrix is not available") end_if; v:=flatten(a); if member(p,[2]) then return(l2norm(v)) end_if; if member(p,[inf,Infinity]) then return(maxnorm(v)) end_if; r:=0; for k from 1 to nops(v) do r:=r+abs(v[k])^p end_for; r^(1/p) end_proc:
vmrsingularvals:=(a)->sqrt(eigenvals(trn(a)*a)):
// Giac's MuPAD-mode = of two matrices holds for unequal ones: the entries are compared.
vmrorthog:=proc(a) local d,i,j; begin if rowdim(a)<>coldim(a) then return(FALSE) end_if; d:=simplify(transpose(a)*a-idn(rowdim(a))); for i from 1 to rowdim(a) do for j from 1 to rowdim(a) do if d[i,j]<>0 then return(FALSE) end_if end_for end_for; TRUE end_proc:
// Bases as lists of columns.
vmrcolumns:=proc(l) local k; begin [trn(matrix(1,nops(l[k]),l[k])) $ k=1..nops(l)] end_proc:
vmrnullspace:=proc(a) local l; begin l:=kernel(a); if nops(l)=0 then return([]) end_if; vmrcolumns(l) end_proc:
vmrrowbasis:=proc(a) local r,k; begin r:=rref(a); if rank(a)=0 then return([]) end_if; [matrix(1,coldim(a),r[k]) $ k=1..rank(a)] end_proc:
vmrcolbasis:=proc(a) local r,k; begin r:=rref(transpose(a)); if rank(a)=0 then return([]) end_if; vmrcolumns([r[k] $ k=1..rank(a)]) end_proc:
// Each eigenvalue with its multiplicity and the basis of its eigenvectors.
vmreigenvects:=proc(a) local v,s,k,j,m,r; begin v:=[eigenvals(vmrsquare(a))]; s:={op(v)}; r:=[]; for k from 1 to nops(s) do m:=0; for j from 1 to nops(v) do if contains([s[k]],v[j])>0 then m:=m+1 end_if end_for; r:=[op(r),[s[k],m,vmrcolumns(kernel(a-s[k]*idn(rowdim(a))))]] end_for; r end_proc:
// Decompositions as lists of matrices whose product is the matrix: P L U, Q R, and U S W with W the transpose of
// Giac's V (the singular value decomposition is numeric).
vmrlu:=proc(a) local r; begin r:=[lu(a)]; [matrix(transpose(permu2mat(r[1]))),matrix(r[2]),matrix(r[3])] end_proc:
vmrqr:=proc(a) local r; begin r:=simplify([qr(a)]); [matrix(r[1]),matrix(r[2])] end_proc:
vmrsvd:=proc(a) local r; begin r:=[svd(evalf(a))]; [matrix(r[1]),matrix(diag(r[2])),matrix(transpose(r[3]))] end_proc:
vmrsmith:=(a)->matrix([ismith(a)][2]):
// The Frobenius (rational canonical) form: the companion matrices of the invariant factors, which the Smith form of
// xI-A holds on its diagonal.
vmrfrobenius:=proc(a) local d,b,k; begin d:=[smith(vmrz*idn(rowdim(vmrsquare(a)))-a)][2]; b:=[]; for k from 1 to rowdim(a) do if degree(d[k,k],vmrz)>0 then b:=[op(b),companion(d[k,k],vmrz)] end_if end_for; if nops(b)=1 then matrix(normal(b[1])) else matrix(normal(diag(op(b)))) end_if end_proc:
// Ryser's formula over the subsets of the columns.
vmrpermanent:=proc(a) local n,m,b,s,p,i,j,r; begin n:=rowdim(vmrsquare(a)); r:=0; for m from 1 to 2^n-1 do b:=convert(m,base,2); p:=1; for j from 1 to nops(b) do p:=p*(-1)^b[j] end_for; for i from 1 to n do s:=0; for j from 1 to nops(b) do if b[j]=1 then s:=s+a[i,j] end_if end_for; p:=p*s end_for; r:=r+p end_for; expand((-1)^n*r) end_proc:
// Bareiss's fraction-free elimination: every division is exact.
vmrffgauss:=proc(a) local m,n,c,r,i,j,k,p; begin m:=matrix(a); n:=rowdim(m); c:=coldim(m); r:=1; p:=1; for k from 1 to c do if r<=n then i:=r; while i<=n and m[i,k]=0 do i:=i+1 end_while; if i<=n then if i<>r then m:=swaprow(m,i,r) end_if; for i from r+1 to n do for j from k+1 to c do m[i,j]:=normal((m[r,k]*m[i,j]-m[i,k]*m[r,j])/p) end_for; m[i,k]:=0 end_for; p:=m[r,k]; r:=r+1 end_if end_if end_for; matrix(m) end_proc:
// The columns made orthonormal, in their order.
vmrgramschmidt:=(a)->matrix(transpose(simplify(gramschmidt(transpose(a))))):
// Sums and products of any number of terms and factors. Giac's args is the list of the function and its arguments.
vmrmatsum:=proc() local a,r,k; begin a:=args; r:=a[2]; for k from 3 to nops(a) do r:=r+a[k] end_for; r end_proc:
vmrmatprod:=proc() local a,r,k; begin a:=args; r:=a[2]; for k from 3 to nops(a) do r:=r*a[k] end_for; r end_proc:
vmrexpname:=NULL:
// The operations that work on some of the unknowns: with the variables named last they compute; without, an input
// with one unknown takes it, and one with several answers needvars (needconstrainedvars for extrema under
// constraints), and the program asks the user which.
vmrvarof:=proc(a) local s; begin if nops(a)=3 then return([a[3]]) end_if; s:=indets(a[2]); if nops(s)=1 then [s[1]] else [] end_if end_proc:
// One equation in one unknown answers the set of its values, as solve(x^2=4, x) does, or NoSol when it has none.
vmrsolve:=proc() local a,s,w,r; begin a:=args; s:=a[2]; if nops(a)=2 and nops(indets(s))>1 then return(needvars) end_if; if nops(a)=2 then w:=indets(s) else w:=a[3] end_if; if subtype(s)=2 and nops(s)=1 and nops(w)=1 then r:={op(solve(s[1],w[1]))}; if nops(r)=0 then return(NoSol) end_if; return(r) end_if; if nops(a)=2 then solve(s,op(w)) else r:=solve(s,a[3]); if nops(r)=0 then return(NoSol) end_if; op(map(r,k->{op(k)})) end_if end_proc:
vmrcollect:=proc() local w,v,p,r,c,k; begin w:=vmrvarof(args); if nops(w)=0 then return(needvars) end_if; v:=w[1]; p:=expand(args[2]); r:=0; for k from 0 to degree(p,v) do c:=coeff(p,v,k); if nops(indets(c))>0 then c:=factor(c) end_if; r:=r+c*v^k end_for; r end_proc:
vmrsort:=proc() local w,v,p,r,k; begin w:=vmrvarof(args); if nops(w)=0 then return(needvars) end_if; v:=w[1]; p:=expand(args[2]); r:=0; for k from degree(p,v) downto 0 do r:=r+coeff(p,v,k)*v^k end_for; r end_proc:
vmrdivide:=proc() local a,s,v; begin a:=args; if nops(a)=4 then v:=a[4] else s:=indets([a[2],a[3]]); if nops(s)=1 then v:=s[1] else return(needvars) end_if end_if; quo(a[2],a[3],v)+rem(a[2],a[3],v)/a[3] end_proc:
vmrroots:=proc() local w; begin w:=vmrvarof(args); if nops(w)=0 then return(needvars) end_if; roots(args[2],w[1]) end_proc:
vmrcompanion:=proc() local w; begin w:=vmrvarof(args); if nops(w)=0 then return(needvars) end_if; companion(args[2],w[1]) end_proc:
vmrparfrac:=proc() local w; begin w:=vmrvarof(args); if nops(w)=0 then return(needvars) end_if; partfrac(args[2],w[1]) end_proc:
vmrcharpoly:=proc() local a; begin a:=args; if nops(a)=2 then return(needvars) end_if; charpoly(a[2],a[3]) end_proc:
vmrminpoly:=proc() local a; begin a:=args; if nops(a)=2 then return(needvars) end_if; pmin(a[2],a[3]) end_proc:
vmrfieldvars:=proc(a) begin if nops(a)=3 then return(a[3]) end_if; if nops(indets(a[2]))=1 then indets(a[2]) else [] end_if end_proc:
vmrjacobian:=proc() local f,v,i,j; begin v:=vmrfieldvars(args); if nops(v)=0 then return(needvars) end_if; f:=args[2]; [[diff(f[i],v[j]) $ j=1..nops(v)] $ i=1..nops(f)] end_proc:
vmrscalarpot:=proc() local v; begin v:=vmrfieldvars(args); if nops(v)=0 then return(needvars) end_if; potential(args[2],v) end_proc:
vmrextrema:=proc() local a,f,v,c,m,g,s,r,p,j,k; begin a:=args; f:=a[2]; if nops(a)=3 then return(needconstrainedvars) end_if; c:=[]; if nops(a)=2 then v:=indets(f); if nops(v)>1 then return(needvars) end_if else v:=[op(a[nops(a)])]; for k from 3 to nops(a)-1 do if subtype(a[k])=2 then c:=[op(c),op(a[k])] else c:=[op(c),a[k]] end_if end_for end_if; m:=[]; for k from 1 to nops(c) do m:=[op(m),[vmrl1,vmrl2,vmrl3,vmrl4,vmrl5,vmrl6,vmrl7,vmrl8][k]] end_for; g:=f; for k from 1 to nops(c) do g:=g-m[k]*(lhs(c[k])-rhs(c[k])) end_for; s:=solve([(diff(g,v[k])=0) $ k=1..nops(v),op(c)],[op(v),op(m)]); r:={}; for j from 1 to nops(s) do p:=[]; for k from 1 to nops(v) do p:=[op(p),s[j][k]] end_for; r:=r union {p} end_for; r end_proc:
// Units. A command with units gives the unit picker the value with every unit replaced by its value in SI base units,
// then the same expression with the units by name; `vmrunits` (appended at build time) lists each unit name with that
// value. The answer is the value in the units of the expression's first term (of each entry of a vector or matrix),
// refused when the terms' units differ in dimension. Temperatures written in absolute kelvin (tmpKQU) answer on the
// scale of the unit named.
vmrunitnames:=proc() local k; begin [lhs(vmrunits[k]) $ k=1..nops(vmrunits)] end_proc:
vmrunitfree:=proc(w) local n,k; begin n:=vmrunitnames(); for k from 1 to nops(n) do if has(w,n[k]) then return(FALSE) end_if end_for; not has(w,tmpKQU) end_proc:
// The product of the unit names of a term with their powers; a unit inside a function's argument is none of them.
vmrunitpart:=proc(t) local n,k,w,p; begin n:=vmrunitnames(); p:=1; for k from 1 to nops(n) do if has(t,n[k]) then w:=normal(n[k]*diff(t,n[k])/t); if type(w)=DOM_INT then p:=p*n[k]^w end_if end_if end_for; p end_proc:
vmrpickone:=proc(v,u) local t,p,q; begin t:=expand(u); if type(t)=DOM_SYMBOLIC and sommet(t)='+' then t:=op(t,1) end_if; p:=vmrunitpart(t); if has(v,tmpKQU) then q:=normal(subs(v,KQU=tmpKQU)/tmpKQU); if not vmrunitfree(q) then error("the units of the terms do not match") end_if; if p=tmpCQU then return((q-273.15)*p) end_if; if p=tmpFQU then return((1.8*q-459.67)*p) end_if; if p=KQU then return(q*p) end_if; error("the units of the terms do not match") end_if; q:=normal(v/subs(p,vmrunits)); if not vmrunitfree(q) then error("the units of the terms do not match") end_if; q*p end_proc:
vmrpickunit:=proc(v,u) local j,k; begin if type(u)<>DOM_LIST then return(vmrpickone(v,u)) end_if; if is_matrix(u) then return(matrix([[vmrpickone(v[j][k],u[j][k]) $ k=1..nops(u[j])] $ j=1..nops(u)])) end_if; [vmrpickone(v[k],u[k]) $ k=1..nops(u)] end_proc:
// A plot item's description as the program reads it: ["kind", [item names], [default names]], from the item's
// variables, the axes' names held unevaluated, its expression, the plot's dimension, the object kind and (for a
// curvilinear system) its word.
zjPreparePlot:=proc(v,h,e,n,k) begin [string(k),v,h] end_proc:
