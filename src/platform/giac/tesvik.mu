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
vmrhtranspose:=(m)->trn(m):
// The matrix of r rows and c columns with the entries of the list, row by row.
KZRmatrix:=(r,c,l)->matrix(r,c,l):
// Sums and products of any number of terms and factors. Giac's args is the list of the function and its arguments.
vmrmatsum:=proc() local a,r,k; begin a:=args; r:=a[2]; for k from 3 to nops(a) do r:=r+a[k] end_for; r end_proc:
vmrmatprod:=proc() local a,r,k; begin a:=args; r:=a[2]; for k from 3 to nops(a) do r:=r*a[k] end_for; r end_proc:
vmrexpname:=NULL:
vmrmatpow:=(m,n)->m^n:
// The operations that work on some of the unknowns: with the variables named last they compute; without, an input
// with one unknown takes it, and one with several answers needvars (needconstrainedvars for extrema under
// constraints), and the program asks the user which.
vmrvarof:=proc(a) local s; begin if nops(a)=3 then return([a[3]]) end_if; s:=indets(a[2]); if nops(s)=1 then [s[1]] else [] end_if end_proc:
// One equation in one unknown answers the set of its values, as solve(x^2=4, x) does, or NoSol when it has none.
vmrsolve:=proc() local a,s,w,r; begin a:=args; s:=a[2]; if nops(a)=2 and nops(indets(s))>1 then return(needvars) end_if; if nops(a)=2 then w:=indets(s) else w:=a[3] end_if; if subtype(s)=2 and nops(s)=1 and nops(w)=1 then r:={op(solve(s[1],w[1]))}; if nops(r)=0 then return(NoSol) end_if; return(r) end_if; if nops(a)=2 then solve(s,op(w)) else solve(s,a[3]) end_if end_proc:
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
