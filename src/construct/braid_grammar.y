/* The braid-word grammar (LALR(1)): a word is a generator, two words joined by "*", a
   word in parentheses, or a word to a decimal power. "^" binds more tightly than "*";
   a chain of exponents applies from the left. The expansion is the start rule's value. */
%code requires {
#include "construct/braid_word.h"
#define YYSTYPE_IS_TRIVIAL 1
}

%code {
#include <cstdlib>
int braid_yylex(BRAID_YYSTYPE* value, construct::BraidParse* parse);
static void braid_yyerror(construct::BraidParse* parse, const char* message) { parse->error = message; }
/* The stack starts with 200 entries, doubles when full and holds at most 10000. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
}

%define api.prefix {braid_yy}
%define api.pure full
%parse-param {construct::BraidParse* parse}
%lex-param {construct::BraidParse* parse}

%union {
    int letter;
    long long number;
    const construct::BraidPiece* piece;
}

%token <letter> GENERATOR
%token <letter> EXPONENT_DIGIT
%type <piece> word
%type <number> number

%left '*'
%left '^'
%left EXPONENT_DIGIT

%%

braid
    : word { parse->result = $1; }
    ;

word
    : GENERATOR {
          $$ = construct::braid_generator_piece(*parse, $1);
          if (!$$) YYNOMEM;
      }
    | word '*' word {
          $$ = construct::braid_concatenation(*parse, *$1, *$3);
          if (!$$) YYNOMEM;
      }
    | '(' word ')' { $$ = $2; }
    | word '^' number {
          $$ = construct::braid_repetition(*parse, *$1, $3);
          if (!$$) YYNOMEM;
      }
    ;

number
    : EXPONENT_DIGIT { $$ = $1; }
    | number EXPONENT_DIGIT {
          $$ = $1 >= construct::kBraidExponentCeiling / 10 ? construct::kBraidExponentCeiling : $1 * 10 + $2;
      }
    ;

%%

/* One token per call: blanks skipped; a digit is an exponent digit while the exponent
   flag is set (after "^"), else a generator; a letter is a generator and clears the flag;
   "^" sets it; any other character clears it and stands for itself. */
int braid_yylex(BRAID_YYSTYPE* value, construct::BraidParse* parse) {
    const char* text = parse->input;
    while (text[parse->position] == ' ' || text[parse->position] == '\t') parse->position++;
    const unsigned char c = static_cast<unsigned char>(text[parse->position]);
    if (c == '\0') return 0;
    parse->position++;
    if (c >= '0' && c <= '9') {
        if (parse->exponent) {
            value->letter = c - '0';
            return EXPONENT_DIGIT;
        }
        value->letter = c;
        return GENERATOR;
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        parse->exponent = false;
        value->letter = c;
        return GENERATOR;
    }
    if (c == '^') {
        parse->exponent = true;
        return '^';
    }
    parse->exponent = false;
    return c;
}

namespace construct {

int parse_braid_word(BraidParse& parse) {
    parse.position = 0;
    parse.exponent = false;
    parse.result = nullptr;
    parse.error = nullptr;
    const int status = braid_yyparse(&parse);
    if (status == 0) return 0;
    return status == 2 ? 2 : 1;
}

}  // namespace construct
