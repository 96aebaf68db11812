/*
 * Turns the expressions of report templates into trees and computes their values. A lexer cuts the
 * source into tokens, a recursive-descent parser builds nodes from them, and a recursive evaluator
 * walks the nodes, asking an EvalContext for variables, fields and aggregate results. Aggregate
 * calls are collected while parsing and evaluated by id alone, so the context must have their
 * results by then. Templates are split into an ordered list of literal texts and bracketed
 * expressions, and page markers are replaced later, in finished text.
 */
#include "platform/report/ReportExpression.h"

#include "common/uFuncoes.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace platform::report {

using trandor::Currency;
using trandor::Date;
using trandor::DateTime;
using trandor::Time;

// One node type for all kinds; kind decides which members hold data, and the others keep their
// defaults. A default node is a Literal with an empty value, which is how NULL is represented.
struct ExprNode {
    enum Kind { Literal, Variable, Field, Unary, Binary, Call, Aggregate } kind = Literal;
    Value value;                       // Literal
    std::string name;                  // Variable / Call name (upper case) / Field dataset / operator
    std::string field;                 // Field
    std::vector<std::shared_ptr<ExprNode>> args;
    // Shared with the list the parser fills, so an id assigned through that list is the one eval
    // reads here.
    std::shared_ptr<AggregateCall> aggregate;
};

namespace {

struct Token {
    enum Kind { End, Number, String, QuotedName, Ident, Op } kind = End;
    std::string text;
    // Zero-based byte offset in the source; fail adds 1 for the message.
    size_t pos = 0;
};

// Keeps only a view, so the source must live until run returns. The tokens own copies of their
// text.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}
    // The result always ends with one End token, which the parser's peek and take need to stay in
    // range.
    std::vector<Token> run()
    {
        std::vector<Token> out;
        size_t i = 0;
        while (true) {
            while (i < s_.size() && std::isspace(static_cast<unsigned char>(s_[i]))) ++i;
            Token t;
            t.pos = i;
            if (i >= s_.size()) { out.push_back(t); break; }
            char c = s_[i];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                // A sign is not part of the number; parseUnary and parseAdd deal with it.
                size_t j = i;
                while (j < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[j])) || s_[j] == '.')) ++j;
                t.kind = Token::Number;
                t.text = std::string(s_.substr(i, j - i));
                i = j;
            } else if (c == '\'') {
                std::string v;
                size_t j = i + 1;
                while (true) {
                    if (j >= s_.size()) fail("texto sem aspas de fechamento", i);
                    if (s_[j] == '\'') {
                        // A doubled quote inside the text stands for one quote: 'd''agua' gives
                        // d'agua.
                        if (j + 1 < s_.size() && s_[j + 1] == '\'') { v += '\''; j += 2; continue; }
                        ++j;
                        break;
                    }
                    v += s_[j++];
                }
                t.kind = Token::String;
                t.text = v;
                i = j;
            } else if (c == '"') {
                // There is no escape within double quotes; the name ends at the next one.
                size_t e = s_.find('"', i + 1);
                if (e == std::string_view::npos) fail("nome sem aspas de fechamento", i);
                t.kind = Token::QuotedName;
                t.text = std::string(s_.substr(i + 1, e - i - 1));
                i = e + 1;
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
                // Bytes from 0x80 up count as letters, so names with accented UTF-8 letters stay
                // in one piece.
                size_t j = i;
                while (j < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[j])) || s_[j] == '_'
                                         || static_cast<unsigned char>(s_[j]) >= 0x80))
                    ++j;
                // One trailing # belongs to the name, as in Page# and TotalPages#, which
                // isPageNumber and isTotalPages look for.
                if (j < s_.size() && s_[j] == '#') ++j;
                t.kind = Token::Ident;
                t.text = std::string(s_.substr(i, j - i));
                i = j;
            } else {
                static const char* two[] = {"<>", "<=", ">="};
                t.kind = Token::Op;
                t.text = std::string(1, c);
                // A two-character operator replaces the single character, so "<=" is not read as
                // two tokens. The advance below uses the length of the text and therefore skips
                // both.
                for (auto* op : two)
                    if (s_.substr(i, 2) == op) t.text = op;
                // Testing the first character is enough, since the two-character operators also
                // begin with one from this list.
                if (std::string("+-*/=<>(),.").find(c) == std::string::npos)
                    fail(std::string("caractere inesperado '") + c + "'", i);
                i += t.text.size();
            }
            out.push_back(t);
        }
        return out;
    }
    [[noreturn]] static void fail(const std::string& what, size_t pos)
    {
        throw ReportError(what + " (posição " + std::to_string(pos + 1) + ")");
    }

private:
    std::string_view s_;
};

using NodeP = std::shared_ptr<ExprNode>;

class Parser {
public:
    Parser(std::vector<Token> t, std::vector<std::shared_ptr<AggregateCall>>& aggs) : t_(std::move(t)), aggs_(aggs) {}

    // Anything left over after a complete expression is an error, so "1 2" is refused rather than
    // read as 1.
    NodeP parseAll()
    {
        NodeP n = parseOr();
        if (peek().kind != Token::End) Lexer::fail("símbolo inesperado '" + peek().text + "'", peek().pos);
        return n;
    }

private:
    // The index is clamped to the last token, so looking beyond the end gives End again.
    const Token& peek(int k = 0) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
    // Returns a copy and does not move past End, so repeated calls at the end are possible.
    Token take() { Token t = peek(); if (p_ < t_.size() - 1) ++p_; return t; }
    bool isOp(const char* op) const { return peek().kind == Token::Op && peek().text == op; }
    // Keywords arrive as ordinary identifiers and are recognised here, in any ASCII case; w must
    // be given in upper case.
    bool isWord(const char* w) const { return peek().kind == Token::Ident && upperAscii(peek().text) == w; }
    void expectOp(const char* op)
    {
        if (!isOp(op)) Lexer::fail(std::string("esperado '") + op + "'", peek().pos);
        take();
    }

    // The loops of the parse methods pass the tree built so far as l, which groups from the left:
    // 10 - 4 - 3 is (10 - 4) - 3, or 3.
    static NodeP bin(std::string op, NodeP l, NodeP r)
    {
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Binary;
        n->name = std::move(op);
        n->args = {std::move(l), std::move(r)};
        return n;
    }

    // Nesting limit: a pathological template must fail, not exhaust the stack.
    struct Depth {
        Parser& p;
        explicit Depth(Parser& pp, size_t pos) : p(pp)
        {
            // Counts guarded calls, not brackets. Each bracket level passes through parseOr and
            // parseUnary and so costs two: 99 brackets around a number reach 200 and pass, one
            // more fails.
            if (++p.depth_ > 200) Lexer::fail("expressão aninhada demais", pos);
        }
        ~Depth() { --p.depth_; }
    };

    // The loosest level, shared by OR and XOR. Each level calls the next tighter one for its
    // operands, so A OR B AND C groups as A OR (B AND C).
    NodeP parseOr()
    {
        Depth guard(*this, peek().pos);
        NodeP l = parseAnd();
        while (isWord("OR") || isWord("XOR")) {
            std::string op = upperAscii(take().text);
            l = bin(op, l, parseAnd());
        }
        return l;
    }
    NodeP parseAnd()
    {
        NodeP l = parseCmp();
        while (isWord("AND")) { take(); l = bin("AND", l, parseCmp()); }
        return l;
    }
    // Comparisons bind tighter than AND, so a = 1 AND b = 2 needs no brackets. A less-than sign
    // met here follows an operand and is an operator; at the start of an operand, parsePrimary
    // reads it as the opening of a reference.
    NodeP parseCmp()
    {
        NodeP l = parseAdd();
        while (peek().kind == Token::Op
               && (peek().text == "=" || peek().text == "<>" || peek().text == "<" || peek().text == ">"
                   || peek().text == "<=" || peek().text == ">=")) {
            std::string op = take().text;
            l = bin(op, l, parseAdd());
        }
        return l;
    }
    NodeP parseAdd()
    {
        NodeP l = parseMul();
        while (isOp("+") || isOp("-")) {
            std::string op = take().text;
            l = bin(op, l, parseMul());
        }
        return l;
    }
    NodeP parseMul()
    {
        NodeP l = parseUnary();
        // DIV and MOD are words to the lexer, hence the different test; they share the level of *
        // and /.
        while (isOp("*") || isOp("/") || isWord("DIV") || isWord("MOD")) {
            std::string op = upperAscii(take().text);
            l = bin(op, l, parseUnary());
        }
        return l;
    }
    NodeP parseUnary()
    {
        // Guarded separately because a run of signs recurses here without passing through parseOr.
        Depth guard(*this, peek().pos);
        if (isOp("-") || isWord("NOT")) {
            std::string op = upperAscii(take().text);
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Unary;
            n->name = op;
            // The operand is itself a unary expression, so NOT binds tighter than a comparison:
            // NOT a = b means (NOT a) = b.
            n->args = {parseUnary()};
            return n;
        }
        // A leading plus is dropped and leaves no node.
        if (isOp("+")) { take(); return parseUnary(); }
        return parsePrimary();
    }

    // Name or Name.Field / Name."Field"
    NodeP parseReference(const Token& first)
    {
        auto n = std::make_shared<ExprNode>();
        if (isOp(".")) {
            take();
            // The field may be a plain word or a double-quoted name; the quotes allow spaces and
            // other characters a word cannot hold.
            Token f = take();
            if (f.kind != Token::Ident && f.kind != Token::QuotedName)
                Lexer::fail("nome de campo esperado após '.'", f.pos);
            n->kind = ExprNode::Field;
            n->name = first.text;
            n->field = f.text;
            return n;
        }
        n->kind = ExprNode::Variable;
        // The name keeps the template's spelling, unlike function names, which parseCall turns to
        // upper case.
        n->name = first.text;
        return n;
    }

    NodeP parsePrimary()
    {
        Token t = take();
        auto n = std::make_shared<ExprNode>();
        switch (t.kind) {
        case Token::Number:
            // A dot makes the literal a double and its absence a 64-bit integer, and arith chooses
            // its branch by that type: 7 + 1 is integer arithmetic, 7.0 + 1 is not.
            if (t.text.find('.') != std::string::npos) n->value = std::stod(t.text);
            else n->value = static_cast<int64_t>(std::stoll(t.text));
            return n;
        case Token::String:
        case Token::QuotedName:
            // Standing alone as an operand, a double-quoted name is plain text, just like a
            // single-quoted one.
            n->value = t.text;
            return n;
        case Token::Op:
            if (t.text == "(") {
                NodeP e = parseOr();
                expectOp(")");
                return e;
            }
            if (t.text == "<") {
                // <Dataset."Field"> or <Variable>
                Token first = take();
                if (first.kind != Token::Ident && first.kind != Token::QuotedName)
                    Lexer::fail("referência esperada após '<'", first.pos);
                NodeP r = parseReference(first);
                expectOp(">");
                return r;
            }
            Lexer::fail("símbolo inesperado '" + t.text + "'", t.pos);
        case Token::Ident: {
            std::string u = upperAscii(t.text);
            if (u == "TRUE" || u == "FALSE") { n->value = (u == "TRUE"); return n; }
            // The untouched node already stands for NULL.
            if (u == "NULL") return n;
            // Only an opening bracket makes a name a call, so a variable may bear the name of a
            // function.
            if (isOp("(")) return parseCall(t);
            return parseReference(t);
        }
        case Token::End:
            Lexer::fail("expressão incompleta", t.pos);
        }
        return n;
    }

    NodeP parseCall(const Token& name)
    {
        expectOp("(");
        std::vector<NodeP> args;
        if (!isOp(")")) {
            while (true) {
                args.push_back(parseOr());
                if (isOp(",")) { take(); continue; }
                break;
            }
        }
        expectOp(")");
        std::string u = upperAscii(name.text);
        auto n = std::make_shared<ExprNode>();
        if (u == "SUM" || u == "COUNT" || u == "AVG" || u == "MIN" || u == "MAX") {
            auto a = std::make_shared<AggregateCall>();
            a->function = u;
            // COUNT has no value argument, so its optional band comes first, while for the others
            // it comes second: COUNT(Band1), but SUM(x, Band1).
            size_t valueArgs = (u == "COUNT") ? 0 : 1;
            if (args.size() < valueArgs || args.size() > valueArgs + 2)
                Lexer::fail("número de argumentos inválido em " + u, name.pos);
            if (valueArgs) a->argument = args[0];
            if (args.size() > valueArgs) {
                const auto& b = args[valueArgs];
                // The band must be a bare name. Quoted text is a Literal node and is refused.
                if (b->kind != ExprNode::Variable) Lexer::fail("nome de banda esperado em " + u, name.pos);
                a->band = b->name;
            }
            // Arguments were parsed first, so an aggregate nested in an argument stands in the
            // list before the one that contains it.
            aggs_.push_back(a);
            n->kind = ExprNode::Aggregate;
            n->aggregate = a;
            return n;
        }
        n->kind = ExprNode::Call;
        // The name is not checked here; an unknown function or a wrong argument count shows up
        // only when the call is evaluated.
        n->name = u;
        n->args = std::move(args);
        return n;
    }

    std::vector<Token> t_;
    size_t p_ = 0;
    int depth_ = 0;
    // Refers to the list of the Expression being built, which must outlive the parser.
    std::vector<std::shared_ptr<AggregateCall>>& aggs_;
};

// ---- evaluation helpers ----

bool isMoney(const Value& v) { return std::holds_alternative<Currency>(v); }
// Booleans count as integers, so they take the integer branch in arith.
bool isInt(const Value& v) { return std::holds_alternative<int64_t>(v) || std::holds_alternative<bool>(v); }

// The operand types decide the result type. The order of the tests matters: text joining, real
// division, whole division, money, integers, and double for what remains.
Value arith(const std::string& op, const Value& a, const Value& b)
{
    // One text operand is enough to make + join, so '2' + 3 joins the two texts instead of adding.
    if (op == "+" && (isText(a) || isText(b))) {
        bool an = isText(a) || isNull(a), bn = isText(b) || isNull(b);
        if (an || bn) return toText(a) + toText(b);
    }
    // Always gives a double, even for two integers or two amounts: 7 / 2 is 3.5, while 7 DIV 2 is
    // 3.
    if (op == "/") {
        double d = toDouble(b);
        if (d == 0) throw ReportError("divisão por zero");
        return toDouble(a) / d;
    }
    if (op == "DIV" || op == "MOD") {
        int64_t y = toInt(b);
        if (y == 0) throw ReportError("divisão por zero");
        // Rounds toward zero, and the remainder takes the sign of the dividend: -7 DIV 2 is -3 and
        // -7 MOD 2 is -1.
        return op == "DIV" ? toInt(a) / y : toInt(a) % y;
    }
    // Money combined with an integer or null stays Currency; a double on either side moves the
    // whole operation to floating point.
    bool money = (isMoney(a) || isMoney(b)) && !std::holds_alternative<double>(a) && !std::holds_alternative<double>(b);
    if (money) {
        Currency x = toMoney(a), y = toMoney(b);
        if (op == "+") return x + y;
        if (op == "-") return x - y;
        if (op == "*") return x * y;
    }
    if ((isInt(a) || isNull(a)) && (isInt(b) || isNull(b))) {
        int64_t x = toInt(a), y = toInt(b);
        if (op == "+") return x + y;
        if (op == "-") return x - y;
        if (op == "*") return x * y;
    }
    double x = toDouble(a), y = toDouble(b);
    if (op == "+") return x + y;
    if (op == "-") return x - y;
    // Only * is left at this point, because eval handles the comparisons and the other operators
    // have returned above.
    return x * y;
}

// An index beyond the list gives empty text instead of an error.
std::string argText(const std::vector<Value>& a, size_t i) { return i < a.size() ? toText(a[i]) : std::string(); }

void needArgs(const std::string& name, const std::vector<Value>& a, size_t min, size_t max)
{
    if (a.size() < min || a.size() > max)
        throw ReportError("número de argumentos inválido em " + name);
}

// Names arrive in upper case from parseCall. The arguments are already evaluated, which is why IIF
// is handled in eval and not here.
Value callFunction(const std::string& name, const std::vector<Value>& a)
{
    if (name == "FORMATFLOAT") { needArgs(name, a, 2, 2); return formatFloatMask(argText(a, 0), toDouble(a[1])); }
    if (name == "FORMATDATETIME") {
        needArgs(name, a, 2, 2);
        auto s = toDateSerial(a[1]);
        // A value that yields no date becomes empty text, not an error.
        if (!s) return std::string();
        return formatDateMask(argText(a, 0), *s);
    }
    // The template writes the mask first, whereas formatValue takes the value first.
    if (name == "FORMAT") { needArgs(name, a, 2, 2); return formatValue(a[1], argText(a, 0)); }
    if (name == "INTTOSTR") { needArgs(name, a, 1, 1); return std::to_string(toInt(a[0])); }
    if (name == "FLOATTOSTR" || name == "CURRTOSTR" || name == "VARTOSTR" || name == "DATETOSTR"
        || name == "DATETIMETOSTR") {
        needArgs(name, a, 1, 1);
        if (name == "DATETOSTR") {
            auto s = toDateSerial(a[0]);
            return s ? formatDateMask("dd/mm/yyyy", *s) : std::string();
        }
        return toText(a[0]);
    }
    if (name == "TIMETOSTR") {
        needArgs(name, a, 1, 1);
        auto s = toDateSerial(a[0]);
        return s ? formatDateMask("hh:nn:ss", *s) : std::string();
    }
    if (name == "STRTOFLOAT") { needArgs(name, a, 1, 1); return toDouble(a[0]); }
    if (name == "STRTOINT") { needArgs(name, a, 1, 1); return toInt(a[0]); }
    if (name == "TRIM") { needArgs(name, a, 1, 1); return trimmed(argText(a, 0)); }
    if (name == "UPPERCASE") { needArgs(name, a, 1, 1); return upperAscii(argText(a, 0)); }
    if (name == "LOWERCASE") { needArgs(name, a, 1, 1); return lowerAscii(argText(a, 0)); }
    if (name == "COPY") {
        needArgs(name, a, 3, 3);
        std::string s = argText(a, 0);
        // Positions start at 1. A start below 1 is raised to 1 and a negative count becomes 0:
        // COPY('abcdef', 2, 3) gives bcd.
        int64_t from = std::max<int64_t>(1, toInt(a[1])), n = std::max<int64_t>(0, toInt(a[2]));
        // substr throws when the start lies beyond the end, so that case is answered first.
        if (from > static_cast<int64_t>(s.size())) return std::string();
        return s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(n));
    }
    if (name == "LENGTH") { needArgs(name, a, 1, 1); return static_cast<int64_t>(argText(a, 0).size()); }
    if (name == "POS") {
        needArgs(name, a, 2, 2);
        auto p = argText(a, 1).find(argText(a, 0));
        // Counts from 1, leaving 0 for not found: POS('c', 'abc') is 3.
        return static_cast<int64_t>(p == std::string::npos ? 0 : p + 1);
    }
    if (name == "ABS") {
        needArgs(name, a, 1, 1);
        // The result keeps the type of the argument, so an amount is still formatted as money
        // afterwards.
        if (isMoney(a[0])) { auto c = std::get<Currency>(a[0]); return c.raw() < 0 ? -c : c; }
        if (isInt(a[0])) return std::llabs(toInt(a[0]));
        return std::fabs(toDouble(a[0]));
    }
    // Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (name == "ROUND") { needArgs(name, a, 1, 1); return static_cast<int64_t>(std::nearbyint(toDouble(a[0]))); }
    if (name == "DATE") { needArgs(name, a, 0, 0); return Date::today(); }
    if (name == "TIME") { needArgs(name, a, 0, 0); return Time::now(); }
    if (name == "NOW") { needArgs(name, a, 0, 0); return DateTime::now(); }
    if (name == "ISNULL") { needArgs(name, a, 1, 1); return isNull(a[0]); }
    if (name == "CALCULAREMHORAS") {
        needArgs(name, a, 4, 4);
        return CalcularEmHoras(argText(a, 0), argText(a, 1), argText(a, 2), argText(a, 3));
    }
    if (name == "SOMARHORAS") { needArgs(name, a, 2, 2); return SomarHoras(argText(a, 0), argText(a, 1)); }
    throw ReportError("função desconhecida " + name);
}

Value eval(const ExprNode& n, EvalContext& ctx)
{
    switch (n.kind) {
    case ExprNode::Literal: return n.value;
    case ExprNode::Variable: return ctx.variable(n.name);
    case ExprNode::Field: return ctx.field(n.name, n.field);
    // The aggregate's argument is not evaluated here; the context supplies the finished result.
    case ExprNode::Aggregate: return ctx.aggregate(n.aggregate->id);
    case ExprNode::Unary: {
        Value v = eval(*n.args[0], ctx);
        if (n.name == "NOT") return !toBool(v);
        // Money and integers keep their type when negated; everything else goes through double.
        if (isMoney(v)) return -std::get<Currency>(v);
        if (isInt(v)) return -toInt(v);
        return -toDouble(v);
    }
    case ExprNode::Binary: {
        const std::string& op = n.name;
        // AND and OR skip the right side when the left one settles the result, so x <> 0 AND 10 /
        // x > 1 does not divide when x is 0. XOR needs both sides and is handled after they are
        // evaluated.
        if (op == "AND") return toBool(eval(*n.args[0], ctx)) && toBool(eval(*n.args[1], ctx));
        if (op == "OR") return toBool(eval(*n.args[0], ctx)) || toBool(eval(*n.args[1], ctx));
        Value a = eval(*n.args[0], ctx), b = eval(*n.args[1], ctx);
        if (op == "XOR") return toBool(a) != toBool(b);
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            int c = compareValues(a, b);
            if (op == "=") return c == 0;
            if (op == "<>") return c != 0;
            if (op == "<") return c < 0;
            if (op == ">") return c > 0;
            if (op == "<=") return c <= 0;
            return c >= 0;
        }
        return arith(op, a, b);
    }
    case ExprNode::Call: {
        if (n.name == "IIF" || n.name == "IF") {
            if (n.args.size() != 3) throw ReportError("número de argumentos inválido em IIF");
            // Only the chosen branch is evaluated, so IIF(q = 0, 0, t / q) does not reach the
            // division when q is 0.
            return toBool(eval(*n.args[0], ctx)) ? eval(*n.args[1], ctx) : eval(*n.args[2], ctx);
        }
        std::vector<Value> args;
        args.reserve(n.args.size());
        for (auto& a : n.args) args.push_back(eval(*a, ctx));
        return callFunction(n.name, args);
    }
    }
    return {};
}

// Hours do not wrap at 24 and take a third digit from 100 on: 90061 seconds give 25:01:01 and
// 360000 give 100:00:00.
std::string hhmmss(int64_t s)
{
    int64_t h = s / 3600, m = (s / 60) % 60, sec = s % 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, h < 100 ? "%02lld:%02lld:%02lld" : "%03lld:%02lld:%02lld",
                  static_cast<long long>(h), static_cast<long long>(m), static_cast<long long>(sec));
    return buf;
}

} // namespace

Expression Expression::parse(std::string_view text)
{
    Expression e;
    e.source_ = std::string(text);
    // The parser writes the aggregate calls straight into e. On a syntax error the exception
    // discards e, so no half-built expression is returned.
    Parser p(Lexer(text).run(), e.aggregates_);
    e.root_ = p.parseAll();
    return e;
}

Value Expression::evaluate(EvalContext& ctx) const
{
    // An Expression that was never parsed has no tree and yields an empty value.
    if (!root_) return {};
    return eval(*root_, ctx);
}

// Evaluates a single subtree, such as the argument kept in an AggregateCall, against the context
// given.
Value Expression::evaluateNode(const ExprNode& node, EvalContext& ctx) { return eval(node, ctx); }

// True only if the variable is the whole expression, in any ASCII case; Page# + 1 does not
// qualify.
bool Expression::isPageNumber() const
{
    return root_ && root_->kind == ExprNode::Variable && upperAscii(root_->name) == "PAGE#";
}

bool Expression::isTotalPages() const
{
    return root_ && root_->kind == ExprNode::Variable && upperAscii(root_->name) == "TOTALPAGES#";
}

// Cuts the text into segments in reading order: "Total: [x] un" gives a literal, an expression and
// a literal. A literal segment has a null expr, and empty literals are not stored.
TextTemplate TextTemplate::parse(std::string_view text)
{
    TextTemplate t;
    std::string lit;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '[') { lit += text[i++]; continue; }
        // Find the matching ']' outside quotes, allowing nested brackets.
        size_t j = i + 1;
        int depth = 1;
        char quote = 0;
        for (; j < text.size(); ++j) {
            char c = text[j];
            // Within quotes only the same quote character counts, so a bracket in quoted text does
            // not end the expression. A doubled quote closes and reopens at once, which has the
            // same effect.
            if (quote) { if (c == quote) quote = 0; continue; }
            if (c == '\'' || c == '"') { quote = c; continue; }
            if (c == '[') ++depth;
            if (c == ']' && --depth == 0) break;
        }
        if (j >= text.size())
            throw ReportError("'[' sem ']' correspondente (posição " + std::to_string(i + 1) + ")");
        if (!lit.empty()) { t.segments_.push_back({lit, nullptr}); lit.clear(); }
        std::string_view inner = text.substr(i + 1, j - i - 1);
        try {
            t.segments_.push_back({"", std::make_shared<Expression>(Expression::parse(inner))});
        } catch (const ReportError& e) {
            // The position in the inner message counts from the start of the expression, not of
            // the template, so the expression's text is added to make it findable.
            throw ReportError("expressão [" + std::string(inner) + "]: " + e.what());
        }
        i = j + 1;
    }
    if (!lit.empty()) t.segments_.push_back({lit, nullptr});
    return t;
}

bool TextTemplate::hasExpressions() const
{
    for (auto& s : segments_) if (s.expr) return true;
    return false;
}

std::string substitutePageMarkers(std::string text, int page, int totalPages)
{
    auto rep = [&](std::string_view marker, const std::string& value) {
        size_t p = 0;
        while ((p = text.find(marker, p)) != std::string::npos) {
            text.replace(p, marker.size(), value);
            // Continues after the inserted value, so the replacement is not searched again.
            p += value.size();
        }
    };
    // A quick way out for ordinary text. Both markers must contain this control character, or they
    // would be left in place.
    if (text.find('\x1E') == std::string::npos) return text;
    rep(kPageMarker, std::to_string(page));
    rep(kTotalPagesMarker, std::to_string(totalPages));
    return text;
}

std::string CalcularEmHoras(std::string_view dataInicial, std::string_view horaInicial,
                            std::string_view dataFinal, std::string_view horaFinal)
{
    return trandor::DiferencaHoras(dataInicial, horaInicial, dataFinal, horaFinal);
}

// Adds two h:m:s durations without wrapping at a day: 23:30:00 and 01:45:30 give 25:15:30.
std::string SomarHoras(std::string_view tempoGeral, std::string_view tempoDecorrido)
{
    try {
        // Missing parts count as 0: one number alone is hours, two are hours and minutes, and
        // blank text is zero time.
        auto parts = [](std::string_view t) {
            std::string s = trimmed(t);
            if (s.empty()) s = "00:00:00";
            auto num = [](std::string_view p) -> int64_t {
                std::string x = trimmed(p);
                if (x.empty()) return 0;
                // Any character other than a digit or a minus makes the whole part 0, so "12a"
                // counts as 0 and not 12.
                for (char c : x) if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') return 0;
                // Catches what the character test lets through, such as a lone minus or a number
                // too large for 64 bits.
                try { return std::stoll(x); } catch (...) { return 0; }
            };
            std::array<int64_t, 3> r{0, 0, 0};
            auto c1 = s.find(':');
            if (c1 == std::string::npos) { r[0] = num(s); return r; }
            r[0] = num(std::string_view(s).substr(0, c1));
            auto c2 = s.find(':', c1 + 1);
            if (c2 == std::string::npos) { r[1] = num(std::string_view(s).substr(c1 + 1)); return r; }
            r[1] = num(std::string_view(s).substr(c1 + 1, c2 - c1 - 1));
            r[2] = num(std::string_view(s).substr(c2 + 1));
            return r;
        };
        auto a = parts(tempoGeral), b = parts(tempoDecorrido);
        int64_t minutes = a[1] + b[1] + (a[2] + b[2]) / 60;
        int64_t hours = a[0] + b[0] + minutes / 60;
        int64_t seconds = (a[2] + b[2]) % 60;
        // Reduced only after hours has taken its carry from the full count.
        minutes %= 60;
        return hhmmss(hours * 3600 + minutes * 60 + seconds);
    } catch (...) {
        return "00:00:00";
    }
}

} // namespace platform::report
