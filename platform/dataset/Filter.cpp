// Filter expressions: tokenizer, recursive-descent parser and evaluator.
//   expr    := and { OR and }
//   and     := unary { AND unary }
//   unary   := NOT unary | '(' expr ')' | operand [ op operand | LIKE operand ]
//   operand := field | 'text' | [-]number
// Each comparison is typed when it is parsed (numbers, dates, texts or
// flags), so a literal that cannot stand for the field's kind is reported
// at once with the field's name.
#include "platform/dataset/Filter.h"
#include "platform/dataset/DatasetImpl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace platform::dataset {

namespace {

using trandor::Currency;

// ---------------------------------------------------------------- tokens

enum class Tok { End, LParen, RParen, Op, Text, Number, Ident, And, Or, Not, Like };
enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

// op has meaning only when kind is Tok::Op, and text is filled for names, keywords, quoted texts
// and numbers. The position travels with the token because the parser no longer sees the source
// text when it has to report a fault.
struct Token {
    Tok kind = Tok::End;
    Op op = Op::Eq;
    std::string text;   // identifier, unquoted text, or number as written
    size_t pos = 0;     // 1-based
};

// Being noreturn lets callers such as operand() end a switch branch with it and return no value
// there.
[[noreturn]] void syntax(const std::string& what, size_t pos)
{
    throw DatasetError("Filter error at position " + std::to_string(pos) + ": " + what);
}

// Bytes from 0x80 up count as letters, so an accented UTF-8 name stays one identifier without
// being decoded. The parameter is unsigned because isalpha and isalnum are undefined for negative
// values.
bool identStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool identChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// Where the digits, the optional decimal point and its digits that start at i end.
size_t numberEnd(std::string_view s, size_t i)
{
    auto digits = [&] {
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    };
    digits();
    // The point is taken even when no digit follows, so "12." is a number. In "1.2.3" the run
    // stops before the second point. Exponents are not read.
    if (i < s.size() && s[i] == '.') {
        ++i;
        digits();
    }
    return i;
}

// The whole text is cut up before parsing begins, so a lexical fault is reported ahead of any
// grammar fault. The list always ends with an End token, and peek() and take() depend on that.
std::vector<Token> tokenize(std::string_view s)
{
    std::vector<Token> out;
    size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
        Token t;
        t.pos = i + 1;
        if (i >= s.size()) {
            out.push_back(t);
            return out;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '(') { t.kind = Tok::LParen; ++i; }
        else if (c == ')') { t.kind = Tok::RParen; ++i; }
        else if (c == '=') { t.kind = Tok::Op; t.op = Op::Eq; ++i; }
        else if (c == '<') {
            t.kind = Tok::Op;
            ++i;
            if (i < s.size() && s[i] == '>') { t.op = Op::Ne; ++i; }
            else if (i < s.size() && s[i] == '=') { t.op = Op::Le; ++i; }
            else t.op = Op::Lt;
        } else if (c == '>') {
            t.kind = Tok::Op;
            ++i;
            if (i < s.size() && s[i] == '=') { t.op = Op::Ge; ++i; }
            else t.op = Op::Gt;
        } else if (c == '\'') {
            t.kind = Tok::Text;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    // A doubled quote stands for one quote: 'D''AVILA' gives D'AVILA. This has to
                    // be tested before the closing case, or the text would end at the first quote
                    // of the pair.
                    if (i + 1 < s.size() && s[i + 1] == '\'') { t.text += '\''; i += 2; continue; }
                    ++i;
                    closed = true;
                    break;
                }
                t.text += s[i++];
            }
            if (!closed) syntax("unterminated quoted text", t.pos);
        } else if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            t.kind = Tok::Number;
            size_t start = i;
            i = numberEnd(s, i);
            // Stops "12ABC" here, which would otherwise become the number 12 followed by a field
            // ABC.
            if (i < s.size() && identChar(static_cast<unsigned char>(s[i])))
                syntax("invalid number", t.pos);
            t.text.assign(s.substr(start, i - start));
        } else if (c == '-') {
            // A minus sign belongs to the number that follows it.
            size_t j = i + 1;
            while (j < s.size() && s[j] == ' ') ++j;
            if (j >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                syntax("'-' must precede a number", t.pos);
            t.kind = Tok::Number;
            size_t start = j;
            i = numberEnd(s, j);
            // The test above lets a lone point through, so "-." is caught here, where the number
            // turns out to have no digit at all.
            if (i == start || (i == start + 1 && s[start] == '.')) syntax("invalid number", t.pos);
            if (i < s.size() && identChar(static_cast<unsigned char>(s[i]))) syntax("invalid number", t.pos);
            // Blanks after the sign are dropped: "- 5" becomes "-5". The grammar has no
            // subtraction, so "A -5" is a field followed by a number, and condition() refuses it
            // for want of an operator.
            t.text = "-" + std::string(s.substr(start, i - start));
        } else if (identStart(c)) {
            size_t start = i;
            while (i < s.size() && identChar(static_cast<unsigned char>(s[i]))) ++i;
            t.text.assign(s.substr(start, i - start));
            // Only a folded copy is compared with the keywords; the token keeps the spelling as
            // written for messages and field lookup.
            std::string up = detail::foldName(t.text);
            if (up == "AND") t.kind = Tok::And;
            else if (up == "OR") t.kind = Tok::Or;
            else if (up == "NOT") t.kind = Tok::Not;
            else if (up == "LIKE") t.kind = Tok::Like;
            else t.kind = Tok::Ident;
        } else if (c == '[') {
            // [FIELD NAME]: a field name that is not a plain word.
            size_t close = s.find(']', i + 1);
            if (close == std::string_view::npos) syntax("unterminated field name", t.pos);
            t.kind = Tok::Ident;
            // No keyword test is made on a bracketed name, so [AND] is a field called AND. The
            // name ends at the first ']' and cannot contain one.
            t.text.assign(s.substr(i + 1, close - i - 1));
            if (t.text.empty()) syntax("empty field name", t.pos);
            i = close + 1;
        } else {
            syntax(std::string("unexpected character '") + static_cast<char>(c) + "'", t.pos);
        }
        out.push_back(std::move(t));
    }
}

// ---------------------------------------------------------------- values

enum class Cat { Numeric, Temporal, Text, Flag };

Cat categoryOf(FieldKind k)
{
    switch (k) {
    case FieldKind::Integer: case FieldKind::LargeInt: case FieldKind::AutoInc:
    case FieldKind::Float: case FieldKind::Bcd: case FieldKind::Money:
        return Cat::Numeric;
    case FieldKind::Date: case FieldKind::Time: case FieldKind::DateTime:
        return Cat::Temporal;
    case FieldKind::Boolean:
        return Cat::Flag;
    default:
        return Cat::Text;
    }
}

// A number either exact (scaled by 10^4) or a double.
struct Num {
    // scaled is 128 bits wide because an int64 field value multiplied by 10^4 may not fit in 64
    // bits. d counts only when exact is false.
    bool exact = true;
    __int128 scaled = 0;
    double d = 0;
    double asDouble() const { return exact ? static_cast<double>(scaled) / Currency::kScale : d; }
};

// Two exact numbers are compared as integers, so 0.1 against 0.1 cannot fail through binary
// rounding. As soon as one side is a double, both are compared as doubles.
int compareNum(const Num& a, const Num& b)
{
    if (a.exact && b.exact) return a.scaled < b.scaled ? -1 : (a.scaled > b.scaled ? 1 : 0);
    double x = a.asDouble(), y = b.asDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Reads a number with a point or a comma as decimal sign. "1,5" becomes exact with scaled 15000,
// "0.12345" and "1e3" become doubles. Returns false, leaving n unchanged, for empty text or
// anything that is not wholly a number.
bool numFromText(std::string_view s, Num& n)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return false;
    size_t sep = s.find_first_of(".,");
    size_t decimals = sep == std::string_view::npos ? 0 : s.size() - sep - 1;
    // Four decimals are all the scaled form can hold. With a fifth one, or an exponent, the text
    // takes the double path below.
    if (decimals <= 4 && s.find_first_of("eE") == std::string_view::npos) {
        if (auto c = Currency::parse(s)) {
            n.exact = true;
            n.scaled = c->raw();
            return true;
        }
    }
    std::string t(s);
    for (char& c : t)
        if (c == ',') c = '.';
    const char* b = t.data();
    // from_chars does not accept a leading plus sign, so it is stepped over.
    if (*b == '+') ++b;
    double d;
    auto [p, ec] = std::from_chars(b, t.data() + t.size(), d);
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(d)) return false;
    n.exact = false;
    n.d = d;
    return true;
}

bool numFromValue(const Value& v, Num& n)
{
    // The cases follow the order of Value's alternatives: 0 NULL, 1 text, 2 int64, 3 bool, 4
    // double, 5 Currency, 6 Date, 7 Time, 8 DateTime. A change in that order must be carried into
    // each switch on index() in this code. NULL reaches the final return and gives false.
    switch (v.index()) {
    case 1: {
        // Tables that took their structure from JSON hold dates as "DD/MM/YYYY"
        // texts: against a number they stand for their day serial.
        const std::string& s = std::get<std::string>(v);
        if (numFromText(s, n)) return true;
        if (s.find('/') == std::string::npos) return false;
        auto dt = trandor::DateTime::parseBr(s);
        if (!dt) return false;
        // A date at midnight is a whole day and stays exact: "09/12/2025" is day 46000, scaled
        // 460000000. With a time of day the serial has a fraction and becomes a double.
        if (dt->time == trandor::Time{}) {
            n.exact = true;
            n.scaled = static_cast<__int128>(dt->date.serial()) * Currency::kScale;
        } else {
            n.exact = false;
            n.d = dt->serial();
        }
        return true;
    }
    case 2: n.exact = true; n.scaled = static_cast<__int128>(std::get<int64_t>(v)) * Currency::kScale; return true;
    case 3: n.exact = true; n.scaled = std::get<bool>(v) ? Currency::kScale : 0; return true;
    case 4: n.exact = false; n.d = std::get<double>(v); return true;
    case 5: n.exact = true; n.scaled = std::get<Currency>(v).raw(); return true;
    case 6: n.exact = true; n.scaled = static_cast<__int128>(std::get<trandor::Date>(v).serial()) * Currency::kScale; return true;
    case 7: n.exact = false; n.d = std::get<trandor::Time>(v).fraction(); return true;
    case 8: n.exact = false; n.d = std::get<trandor::DateTime>(v).serial(); return true;
    }
    return false;
}

// Puts dates, times, texts and numbers on one scale of days, with the time of day as the fraction.
// That is what lets a date field be compared with a literal such as 46000.
bool serialFromValue(const Value& v, double& d)
{
    switch (v.index()) {
    case 6: d = static_cast<double>(std::get<trandor::Date>(v).serial()); return true;
    case 7: d = std::get<trandor::Time>(v).fraction(); return true;
    case 8: d = std::get<trandor::DateTime>(v).serial(); return true;
    case 1: {
        const std::string& s = std::get<std::string>(v);
        // The order decides what a text means: first a date, then a time, and only then a plain
        // number.
        if (auto dt = trandor::DateTime::parseBr(s)) { d = dt->serial(); return true; }
        if (auto t = trandor::Time::parse(s)) { d = t->fraction(); return true; }
        Num n;
        if (numFromText(s, n)) { d = n.asDouble(); return true; }
        return false;
    }
    default: {
        Num n;
        if (!numFromValue(v, n)) return false;
        d = n.asDouble();
        return true;
    }
    }
}

// Texts are matched after folding, so "s" and "S" both mean true. A text outside the two lists
// gives false as the result, which eval() turns into Unknown. Other values are true when they are
// not zero.
bool flagFromValue(const Value& v, bool& b)
{
    switch (v.index()) {
    case 3: b = std::get<bool>(v); return true;
    case 1: {
        std::string up = detail::foldName(std::get<std::string>(v));
        if (up == "TRUE" || up == "T" || up == "S" || up == "1") { b = true; return true; }
        if (up == "FALSE" || up == "F" || up == "N" || up == "0") { b = false; return true; }
        return false;
    }
    default: {
        Num n;
        if (!numFromValue(v, n)) return false;
        b = n.asDouble() != 0;
        return true;
    }
    }
}

} // namespace

// ---------------------------------------------------------------- nodes

struct FilterExpression::Node {
    // One struct serves all kinds: And and Or use a and b, Not uses a alone, Compare and Like use
    // l and r, and FlagField uses l alone. op and cat matter only to Compare.
    enum Kind { And, Or, Not, Compare, Like, FlagField } kind;
    std::unique_ptr<Node> a, b;

    // Compare / Like operands: a field index, or a constant.
    struct Operand {
        // -1 marks a constant. Otherwise it is the position of the field in the list given to
        // compile(), so rows passed to matches() must hold their values in that same order.
        int field = -1;
        FieldKind fieldKind = FieldKind::String;
        Value constant;        // literal converted for the comparison's category
        std::string text;      // literal as written (Like, text comparisons)
    } l, r;
    Op op = Op::Eq;
    Cat cat = Cat::Text;

    explicit Node(Kind k) : kind(k) {}

    const Value& value(const Operand& o, const std::vector<Value>& row) const
    {
        return o.field >= 0 ? row[o.field] : o.constant;
    }

    // c is the sign of the comparison, left against right, so the six operators share one
    // three-way result for all categories.
    static bool applyOp(Op op, int c)
    {
        switch (op) {
        case Op::Eq: return c == 0;
        case Op::Ne: return c != 0;
        case Op::Lt: return c < 0;
        case Op::Le: return c <= 0;
        case Op::Gt: return c > 0;
        case Op::Ge: return c >= 0;
        }
        return false;
    }

    std::string textOf(const Operand& o, const std::vector<Value>& row) const
    {
        if (o.field >= 0) return valueText(row[o.field], o.fieldKind);
        return o.text;
    }

    // Three-valued: a comparison with NULL is unknown, and so is "not" of it.
    enum Truth { False, True, Unknown };

    static Truth truth(bool b) { return b ? True : False; }

    // Evaluates the tree for one row without changing it. A value that cannot be converted to the
    // comparison's category gives Unknown and no error, so one odd cell does not stop the
    // filtering.
    Truth eval(const std::vector<Value>& row) const
    {
        switch (kind) {
        case And: {
            Truth x = a->eval(row);
            // False settles an And whatever the other side is, even Unknown, so the right side is
            // skipped. Or does the same with True.
            if (x == False) return False;
            Truth y = b->eval(row);
            if (y == False) return False;
            return x == True && y == True ? True : Unknown;
        }
        case Or: {
            Truth x = a->eval(row);
            if (x == True) return True;
            Truth y = b->eval(row);
            if (y == True) return True;
            return x == False && y == False ? False : Unknown;
        }
        case Not: {
            Truth x = a->eval(row);
            return x == Unknown ? Unknown : truth(x == False);
        }
        case FlagField: {
            const Value& v = row[l.field];
            bool f;
            if (v.index() == 0 || !flagFromValue(v, f)) return Unknown;
            return truth(f);
        }
        case Like: {
            const Value& x = value(l, row);
            const Value& y = value(r, row);
            if (x.index() == 0 || y.index() == 0) return Unknown;
            // When both sides are already texts they are matched in place. Otherwise each is
            // turned into text first, so a number field can be matched against '12%'.
            auto xs = std::get_if<std::string>(&x);
            auto ys = std::get_if<std::string>(&y);
            if (xs && ys) return truth(likeMatch(*xs, *ys));
            return truth(likeMatch(textOf(l, row), textOf(r, row)));
        }
        case Compare: {
            const Value& x = value(l, row);
            const Value& y = value(r, row);
            if (x.index() == 0 || y.index() == 0) return Unknown;
            switch (cat) {
            case Cat::Numeric: {
                Num p, q;
                if (!numFromValue(x, p) || !numFromValue(y, q)) return Unknown;
                return truth(applyOp(op, compareNum(p, q)));
            }
            case Cat::Temporal: {
                double p, q;
                if (!serialFromValue(x, p) || !serialFromValue(y, q)) return Unknown;
                return truth(applyOp(op, p < q ? -1 : (p > q ? 1 : 0)));
            }
            case Cat::Flag: {
                bool p, q;
                if (!flagFromValue(x, p) || !flagFromValue(y, q)) return Unknown;
                return truth(applyOp(op, p == q ? 0 : (p ? 1 : -1)));
            }
            case Cat::Text: {
                auto xs = std::get_if<std::string>(&x);
                auto ys = std::get_if<std::string>(&y);
                // Compares bytes, so 'a' sorts after 'Z' and accented UTF-8 letters sort after all
                // ASCII ones.
                int c = (xs && ys) ? xs->compare(*ys) : textOf(l, row).compare(textOf(r, row));
                return truth(applyOp(op, c < 0 ? -1 : (c > 0 ? 1 : 0)));
            }
            }
            return Unknown;
        }
        }
        return Unknown;
    }
};

namespace {

using Node = FilterExpression::Node;

// Recursive descent with one token of lookahead: expr() calls conj(), conj() calls unary(), and
// unary() goes back to expr() for parentheses or on to condition() for a comparison. Each level
// returns a subtree owned by its caller, so an exception frees whatever was built.
class Parser {
public:
    Parser(std::string_view text, const std::vector<FieldDef>& fields)
        : toks_(tokenize(text)), fields_(fields) {}

    std::unique_ptr<Node> parse()
    {
        auto n = expr();
        if (peek().kind != Tok::End) syntax("unexpected '" + describe(peek()) + "'", peek().pos);
        return n;
    }

private:
    std::vector<Token> toks_;
    size_t i_ = 0;
    // Held by reference, so the list must outlive the parser. The nodes keep only field positions
    // and kinds.
    const std::vector<FieldDef>& fields_;
    int depth_ = 0;

    const Token& peek() const { return toks_[i_]; }
    // Stays on the final End token instead of moving past it, so peek() is valid after any number
    // of calls.
    const Token& take() { return toks_[i_ < toks_.size() - 1 ? i_++ : i_]; }

    static std::string describe(const Token& t)
    {
        switch (t.kind) {
        case Tok::End: return "end of text";
        case Tok::LParen: return "(";
        case Tok::RParen: return ")";
        case Tok::Op: return "operator";
        case Tok::Text: return "'" + t.text + "'";
        default: return t.text;
        }
    }

    // Builds a left-leaning tree. Since conj() collects the ANDs first, "A OR B AND C" becomes
    // Or(A, And(B, C)).
    std::unique_ptr<Node> expr()
    {
        // One counter covers parentheses and NOT and bounds the recursion. The outermost
        // expression already counts as 1, so 199 nested parentheses pass and the 200th is refused.
        if (++depth_ > 200) syntax("expression nested too deeply", peek().pos);
        auto n = conj();
        while (peek().kind == Tok::Or) {
            take();
            auto o = std::make_unique<Node>(Node::Or);
            o->a = std::move(n);
            o->b = conj();
            n = std::move(o);
        }
        --depth_;
        return n;
    }

    std::unique_ptr<Node> conj()
    {
        auto n = unary();
        while (peek().kind == Tok::And) {
            take();
            auto o = std::make_unique<Node>(Node::And);
            o->a = std::move(n);
            o->b = unary();
            n = std::move(o);
        }
        return n;
    }

    std::unique_ptr<Node> unary()
    {
        if (peek().kind == Tok::Not) {
            take();
            if (++depth_ > 200) syntax("expression nested too deeply", peek().pos);
            auto o = std::make_unique<Node>(Node::Not);
            // NOT takes just the next unary: in "NOT A = 1 AND B = 2" it negates A = 1 and leaves
            // B = 2 alone.
            o->a = unary();
            --depth_;
            return o;
        }
        if (peek().kind == Tok::LParen) {
            take();
            auto n = expr();
            if (peek().kind != Tok::RParen) syntax("')' expected", peek().pos);
            take();
            return n;
        }
        return condition();
    }

    // Takes one token and reports through the references its category, whether it is a field, and
    // its position. The literal's constant stays as text for now, because the kind to convert it
    // to depends on the other operand.
    Node::Operand operand(Cat& cat, bool& isField, size_t& pos)
    {
        const Token& t = take();
        pos = t.pos;
        Node::Operand o;
        isField = false;
        switch (t.kind) {
        case Tok::Ident: {
            int idx = -1;
            for (size_t k = 0; k < fields_.size(); ++k)
                if (detail::sameName(fields_[k].name, t.text)) { idx = static_cast<int>(k); break; }
            if (idx < 0) throw DatasetError("Filter error at position " + std::to_string(t.pos)
                                            + ": unknown field '" + t.text + "'");
            o.field = idx;
            o.fieldKind = fields_[idx].kind;
            cat = categoryOf(o.fieldKind);
            isField = true;
            return o;
        }
        case Tok::Text:
            o.text = t.text;
            o.constant = t.text;
            cat = Cat::Text;
            return o;
        case Tok::Number:
            o.text = t.text;
            o.constant = t.text;   // typed once the other side is known
            cat = Cat::Numeric;
            return o;
        default:
            syntax("field, text or number expected but found '" + describe(t) + "'", t.pos);
        }
    }

    // Turns a literal into the comparison's category, naming the field it is compared with.
    void typeLiteral(Node::Operand& lit, bool litIsText, Cat cat, const std::string& fieldName, size_t pos)
    {
        // Throws each time it is called, so the code after a failed conversion is not reached.
        auto bad = [&](const char* what) {
            throw DatasetError("Filter error at position " + std::to_string(pos) + ": '" + lit.text
                               + "' is not a valid " + what + " for field '" + fieldName + "'");
        };
        switch (cat) {
        case Cat::Numeric: {
            Num n;
            if (!numFromText(lit.text, n)) bad("number");
            if (n.exact && n.scaled >= INT64_MIN && n.scaled <= INT64_MAX)
                lit.constant = Currency::fromRaw(static_cast<int64_t>(n.scaled));
            else
                lit.constant = n.asDouble();
            break;
        }
        case Cat::Temporal: {
            if (litIsText) {
                if (auto dt = trandor::DateTime::parseBr(lit.text)) lit.constant = *dt;
                else if (auto t = trandor::Time::parse(lit.text)) lit.constant = *t;
                else bad("date");
            } else {
                // A bare number against a date field is a day serial, with the time of day as its
                // fraction.
                Num n;
                if (!numFromText(lit.text, n)) bad("day number");
                lit.constant = n.asDouble();
            }
            break;
        }
        case Cat::Flag: {
            bool b;
            if (!flagFromValue(lit.constant, b)) bad("boolean");
            lit.constant = b;
            break;
        }
        case Cat::Text:
            lit.constant = lit.text;
            break;
        }
    }

    std::unique_ptr<Node> condition()
    {
        Cat lc = Cat::Text, rc = Cat::Text;
        bool lf = false, rf = false;
        size_t lpos = 0, rpos = 0;
        // Copied before operand() consumes it: the token is needed later for the message and to
        // tell a quoted literal from a number.
        Token ltok = peek();
        Node::Operand l = operand(lc, lf, lpos);

        if (peek().kind == Tok::Like) {
            take();
            // Like literals skip typeLiteral(). operand() has already stored them as text, which
            // is what likeMatch() needs.
            Node::Operand r = operand(rc, rf, rpos);
            auto n = std::make_unique<Node>(Node::Like);
            n->l = std::move(l);
            n->r = std::move(r);
            return n;
        }
        if (peek().kind != Tok::Op) {
            // A Boolean field may stand alone as a condition, as in "ATIVO and ID > 3". Any other
            // operand needs an operator after it.
            if (lf && lc == Cat::Flag) {
                auto n = std::make_unique<Node>(Node::FlagField);
                n->l = std::move(l);
                return n;
            }
            syntax("comparison operator expected after '" + describe(ltok) + "'", peek().pos);
        }
        Op op = take().op;
        Token rtok = peek();
        Node::Operand r = operand(rc, rf, rpos);

        // The comparison's category: dates win, then flags, then numbers, else texts.
        auto has = [&](Cat c) { return (lf && lc == c) || (rf && rc == c); };
        Cat cat;
        // Fields decide before literals do: ID = '5' is numeric because ID is, and the text '5' is
        // converted. A text field against the number 5 is numeric too, and rows whose text is no
        // number come out Unknown.
        if (has(Cat::Temporal)) cat = Cat::Temporal;
        else if (has(Cat::Flag)) cat = Cat::Flag;
        else if (has(Cat::Numeric)) cat = Cat::Numeric;
        else if (lc == Cat::Numeric || rc == Cat::Numeric) cat = Cat::Numeric;   // a number against a text
        else cat = Cat::Text;

        if (lf && rf) {
            // Same categories, a text field with anything, and numbers with dates can be compared.
            // What remains, such as a Boolean field against a number or a date field, is refused
            // here.
            bool compatible = lc == rc || (lc == Cat::Text || rc == Cat::Text)
                              || (lc == Cat::Numeric && rc == Cat::Temporal) || (lc == Cat::Temporal && rc == Cat::Numeric);
            if (!compatible)
                syntax("fields '" + fields_[l.field].name + "' and '" + fields_[r.field].name
                           + "' cannot be compared", lpos);
        }
        // Literals are converted once, at parse time, so evaluating a row does not parse them
        // again. When both sides are literals there is no field to name and the message shows "?".
        if (!lf) typeLiteral(l, ltok.kind == Tok::Text, cat, rf ? fields_[r.field].name : std::string("?"), lpos);
        if (!rf) typeLiteral(r, rtok.kind == Tok::Text, cat, lf ? fields_[l.field].name : std::string("?"), rpos);

        auto n = std::make_unique<Node>(Node::Compare);
        n->l = std::move(l);
        n->r = std::move(r);
        n->op = op;
        n->cat = cat;
        return n;
    }
};

} // namespace

namespace {
// Walks the tree and lists each field position once. And, Or and Not nodes leave both operands at
// -1, which the test skips.
void collectFields(const FilterExpression::Node* n, std::vector<int>& out)
{
    if (!n) return;
    for (int f : {n->l.field, n->r.field})
        if (f >= 0 && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    collectFields(n->a.get(), out);
    collectFields(n->b.get(), out);
}
} // namespace

FilterExpression::FilterExpression(std::unique_ptr<Node> root) : root_(std::move(root))
{
    collectFields(root_.get(), fields_);
}
// Defined here because the header only declares Node, and unique_ptr needs the complete type to
// delete it.
FilterExpression::~FilterExpression() = default;

// The result keeps no reference to text or fields, so both may go away after the call. It is
// handed out as const, and matches() changes nothing in it.
std::shared_ptr<const FilterExpression> FilterExpression::compile(std::string_view text,
                                                                  const std::vector<FieldDef>& fields)
{
    Parser p(text, fields);
    auto root = p.parse();
    return std::make_shared<FilterExpression>(std::move(root));
}

bool FilterExpression::matches(const std::vector<Value>& row) const
{
    // Only True lets the row through; False and Unknown both leave it out.
    return root_->eval(row) == Node::True;
}

// ---------------------------------------------------------------- Like

namespace {

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
size_t seqLen(unsigned char c)
{
    // Continuation bytes also land here, so a scan that starts in the middle of a sequence still
    // moves forward.
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

} // namespace

// Matches the whole text, not a part of it. With "BANANA" and "%ANA", the % first gives way at the
// second letter and matches "ANA" there, but text is left over. It then grows until the final
// "ANA" fits and both ends are reached.
bool likeMatch(std::string_view s, std::string_view p)
{
    // Greedy match with one backtrack point for the last %.
    size_t si = 0, pi = 0;
    // Only the last % needs remembering: once a later % is reached, letting an earlier one take
    // more cannot produce a match that the later one could not.
    size_t starP = std::string_view::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '%') {
            starP = ++pi;
            starS = si;
            continue;
        }
        if (pi < p.size() && p[pi] == '_') {
            // Cut to what is left of the text, so a sequence broken off at the end does not move
            // si past it.
            size_t n = std::min(seqLen(static_cast<unsigned char>(s[si])), s.size() - si);
            si += n;
            ++pi;
            continue;
        }
        if (pi < p.size()) {
            size_t n = std::min(seqLen(static_cast<unsigned char>(p[pi])), p.size() - pi);
            if (s.compare(si, n, p.substr(pi, n)) == 0) {
                si += n;
                pi += n;
                continue;
            }
        }
        // With no % seen so far there is nothing to stretch, so the first mismatch is final.
        if (starP == std::string_view::npos) return false;
        // Let the last % take one more character and try again.
        starS += std::min(seqLen(static_cast<unsigned char>(s[starS])), s.size() - starS);
        si = starS;
        pi = starP;
    }
    while (pi < p.size() && p[pi] == '%') ++pi;
    // The text is used up here. The pattern must be too, apart from trailing % signs, which match
    // an empty run.
    return pi == p.size();
}

} // namespace platform::dataset
