typedef struct /*#tp_node@*/ { UINT16 sat_id /*#pos:1@*/; UINT16 Transponder /*#pos:2@*/; UINT16 frq:12 /*#pos:3|masked:1@*/; UINT8 pad:4; } TP;
typedef struct /*#sat_node@*/ { UINT16 sat_id /*#pos:1@*/; char satname[16] /*#type:string|pos:2@*/; UINT16 pids [4]; } SAT; // "x"
/* a "quoted" comment */ typedef struct /*#prog_node@*/ { unsigned short p /*#pos:1|bad|name:a//b@*/; } PROG;
typedef struct /*#def_prog_node@*/ { UINT32 q /*#name:xy|type:bool@*/; } DEF;
