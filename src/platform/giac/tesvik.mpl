# The program's own functions, read into the engine once per start.
vmrindets := proc(e) local s; s := indets(e); if type(s, list) then s := set[op(s)] fi; s end:
vmrdelodeproc := proc(n) NULL end:
vmrmatsum := proc() `+`(args) end:
vmrmatprod := proc() `*`(args) end:
