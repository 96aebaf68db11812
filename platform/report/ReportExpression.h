// The expression language of the report templates: what goes between
// brackets in a text ("[frDBDataset.\"NOME\"]", "[FormatFloat(',0.00', <cTotal>)]")
// and in visibility, font and assignment rules. Our own small parser and
// evaluator: nothing in a template is ever run as code.
//
//   literals      'text' ('' inside), "text", 12, 12.5, True, False, Null
//   references    Dataset.Field, Dataset."Field", <Dataset."Field">, Variable, <Variable>
//                 PAGE#, TOTALPAGES#, LINE#
//   operators     not, unary -, * / div mod, + -, = <> < > <= >=, and, or, xor
//   functions     IIF, FormatFloat, FormatDateTime, Format, IntToStr, FloatToStr,
//                 StrToFloat, StrToInt, Trim, UpperCase, LowerCase, Copy, Length, Pos,
//                 Abs, Round, Date, Time, Now, DateToStr, TimeToStr, IsNull,
//                 CalcularEmHoras, SomarHoras; aggregates SUM, COUNT, AVG, MIN, MAX
//                 (last argument: the data band whose rows are added)
#pragma once
#include "platform/report/ReportValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::report {

struct ExprNode;

// What an expression can reach while it is evaluated.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual Value variable(std::string_view name) = 0;                          // throws ReportError when unknown
    virtual Value field(std::string_view dataset, std::string_view field) = 0;  // throws ReportError when unknown
    virtual Value aggregate(int id) = 0;
};

// One aggregate call found in an expression; the template gives it an id.
struct AggregateCall {
    int id = -1;
    std::string function;                 // "SUM", "COUNT", "AVG", "MIN", "MAX"
    std::shared_ptr<ExprNode> argument;   // null for COUNT
    std::string band;                     // the data band named in the call, or empty
};

class Expression {
public:
    Expression() = default;
    // Throws ReportError with the position and the fault.
    static Expression parse(std::string_view text);

    Value evaluate(EvalContext& ctx) const;
    bool empty() const { return !root_; }
    const std::string& source() const { return source_; }
    // Aggregate calls, in the order they appear (ids are assigned by the owner).
    std::vector<std::shared_ptr<AggregateCall>>& aggregates() { return aggregates_; }
    // The expression is exactly PAGE# or TOTALPAGES#.
    bool isPageNumber() const;
    bool isTotalPages() const;

    // Evaluates an argument node of an aggregate call.
    static Value evaluateNode(const ExprNode& node, EvalContext& ctx);

private:
    std::shared_ptr<ExprNode> root_;
    std::string source_;
    std::vector<std::shared_ptr<AggregateCall>> aggregates_;
};

// A text with bracketed expressions: "Pagina [PAGE#] de [TOTALPAGES#]".
class TextTemplate {
public:
    struct Segment {
        std::string literal;
        std::shared_ptr<Expression> expr;   // null for a literal
    };
    static TextTemplate parse(std::string_view text);   // throws ReportError
    const std::vector<Segment>& segments() const { return segments_; }
    std::vector<Segment>& segments() { return segments_; }
    bool hasExpressions() const;

private:
    std::vector<Segment> segments_;
};

// Markers left in evaluated texts for the page number and the page count,
// replaced once the pages are known.
inline constexpr std::string_view kPageMarker = "\x1EPAGE#\x1F";
inline constexpr std::string_view kTotalPagesMarker = "\x1ETOTALPAGES#\x1F";
std::string substitutePageMarkers(std::string text, int page, int totalPages);

// The two script functions the report screens register ("Calculos").
// CalcularEmHoras is the common DiferencaHoras.
std::string CalcularEmHoras(std::string_view dataInicial, std::string_view horaInicial,
                            std::string_view dataFinal, std::string_view horaFinal);
std::string SomarHoras(std::string_view tempoGeral, std::string_view tempoDecorrido);

} // namespace platform::report
