/* The grammar of Conway's notation after its expansion (juxtaposition written as "*",
   the polyhedron's missing tangles as ".1"): each rule gives the tangle-calculator
   string that builds its part. Tightest first: the product "*", the twists "+" and
   "-" (postfix), the comma list, the dot. */
%define api.prefix {conway_}
%define api.value.type {char*}
%define parse.error simple

%code top {
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define CONWAY_STYPE_IS_TRIVIAL 1
#define YYSTYPE_IS_TRIVIAL 1
}

%code requires {
#include "tangles/conway_parse_state.h"
}

%code {
#include <cstdio>
#include <cstring>

using tangles::conway_parse_state;
int conway_lex();
void conway_error(const char* message);

/* A new arena string: the concatenation of up to three parts. */
static char* arena_concat(const char* a, const char* b = "", const char* c = "") {
    const size_t n = std::strlen(a) + std::strlen(b) + std::strlen(c) + 1;
    char* out = static_cast<char*>(conway_parse_state.arena->alloc(n));
    if (!out) {
        conway_out_of_memory();
        return nullptr;
    }
    std::snprintf(out, n, "%s%s%s", a, b, c);
    return out;
}
#define NEED(x) do { if (!(x)) YYABORT; } while (0)
}

%token NUM END
%token '#'

%left '.'
%left ','
%left '+' '-'
%left '*'

%%

start: expr END {
        conway_finish($1);
    }
    ;

expr: NUM { $$ = $1; }
    | expr '*' expr { NEED($$ = arena_concat($1, $3, "*")); }
    | expr ',' expr {
        const size_t n = std::strlen($1);
        if (n >= 2 && $1[n - 2] == 'r' && $1[n - 1] == '#') {
            NEED($$ = arena_concat($1, $3, "r#"));
        } else {
            char* left = arena_concat($1, "r");
            NEED(left);
            NEED($$ = arena_concat(left, $3, "r#"));
        }
    }
    | '(' expr ')' { NEED($$ = arena_concat($2, "n")); }
    | expr '+' { NEED($$ = arena_concat($1, "+")); }
    | expr '-' { NEED($$ = arena_concat($1, "-")); }
    | expr '.' expr { NEED($$ = arena_concat($1, $3)); }
    ;

%%

