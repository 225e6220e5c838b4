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
vmrmatsum:=(a,b)->a+b:
vmrmatprod:=(a,b)->a*b:
vmrexpname:=NULL:
vmrmatpow:=(m,n)->m^n:
