/*
 * Turns a list of charge events into the text lines of a bank's return file, in the 240 or the 400
 * position layout. A record starts as a table of positioned fields; Troca swaps in what a bank
 * does differently, and Escreve checks the table and makes the line. For 240, Arquivo240 joins two
 * headers, a T and U pair per event and two trailers; for 400, Arquivo400 joins the bank's own
 * header, details and trailer. RetornoDoBanco picks the tables. A field or value that does not fit
 * ends in std::logic_error, and dates derive from the hoje argument, not from the clock.
 */
#include "tests/client/finance/RetornosBancos.h"

#include "platform/boleto/NossoNumero.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace trandor::client::test {

namespace {

using boleto::DvModulo10;

// One field of a record: first and last position (1-based, inclusive),
// 'N' (digits, right-aligned, zeros on the left) or 'A' (text,
// left-aligned, blanks on the right), and its value.
struct C {
    int de, ate;
    char tipo;
    std::string valor;
};
using Registro = std::vector<C>;

// The record's text; its fields must cover 1..tamanho once, in order, and
// every value must fit its field.
std::string Escreve(size_t tamanho, Registro campos)
{
    // Sorting by first position lets the tables list fields in any order. It is also what makes
    // Troca work, since that appends the replacement fields at the end of the table.
    std::sort(campos.begin(), campos.end(), [](const C& a, const C& b) { return a.de < b.de; });
    std::string r;
    for (const C& c : campos) {
        // The text built so far ends exactly where the previous field ended, so one comparison
        // finds gaps and overlaps alike. After a field 1-3 the text has 3 characters and the next
        // field must start at 4; a start at 3 or at 5 throws. The second test refuses a field that
        // ends before it starts.
        if (static_cast<size_t>(c.de) != r.size() + 1 || c.ate < c.de)
            throw std::logic_error("registro com lacuna ou sobreposição na posição " + std::to_string(c.de));
        const size_t n = static_cast<size_t>(c.ate - c.de + 1);
        // A long value throws instead of being cut, so a company name of 31 characters fails in a
        // 30 position field. Size is counted in bytes: an accented letter in UTF-8 takes two
        // positions.
        if (c.valor.size() > n)
            throw std::logic_error("valor maior que o campo " + std::to_string(c.de) + "-" + std::to_string(c.ate));
        if (c.tipo == 'N') {
            // A minus sign is not a digit, so a negative amount throws here. An empty value passes
            // and becomes zeros over the whole field, which the banks with an empty densidade
            // would rely on if their header wrote it.
            if (c.valor.find_first_not_of("0123456789") != std::string::npos)
                throw std::logic_error("campo numérico com texto na posição " + std::to_string(c.de));
            r += std::string(n - c.valor.size(), '0') + c.valor;
        } else {
            r += c.valor + std::string(n - c.valor.size(), ' ');
        }
    }
    // Gaps between fields were refused above, so a wrong size here means that the last field stops
    // short of the record's end or runs past it.
    if (r.size() != tamanho) throw std::logic_error("registro de " + std::to_string(r.size()) + " posições");
    return r;
}

// `base` with the fields of `novos` in place of those they overlap.
Registro Troca(Registro base, const Registro& novos)
{
    // A base field is removed whole even when a new one touches just part of it. The new fields
    // must therefore cover everything the removed ones covered, or Escreve finds a gap. Replacing
    // 33-52 takes, for example, 33-41, 42-45, 46-47, 48-50 and 51-52. An empty `novos` leaves the
    // record as it was.
    base.erase(std::remove_if(base.begin(), base.end(),
                              [&](const C& b) {
                                  return std::any_of(novos.begin(), novos.end(),
                                                     [&](const C& n) { return b.de <= n.ate && n.de <= b.ate; });
                              }),
               base.end());
    base.insert(base.end(), novos.begin(), novos.end());
    return base;
}

// The width is a minimum: Z(7, 3) gives "007", but Z(1234, 3) gives "1234", and it is Escreve that
// refuses it if the field is too small. Calls with width 1 just turn a number into text and leave
// the padding to the 'N' field.
std::string Z(int64_t n, size_t tamanho)
{
    std::string s = std::to_string(n);
    return s.size() >= tamanho ? s : std::string(tamanho - s.size(), '0') + s;
}

// The same padding for codes already held as text, such as agency and account. Check digits are
// computed over fixed widths, so a short code has to be padded before it is joined to the next
// one.
std::string Z(const std::string& digitos, size_t tamanho)
{
    return digitos.size() >= tamanho ? digitos : std::string(tamanho - digitos.size(), '0') + digitos;
}

// The three date forms of the layouts. For 5 March 2024, D8 gives "05032024", D6 gives "050324"
// and AAAAMMDD gives "20240305".
std::string D8(const Date& d) { return Z(d.day, 2) + Z(d.month, 2) + Z(d.year, 4); }
std::string D6(const Date& d) { return Z(d.day, 2) + Z(d.month, 2) + Z(d.year % 100, 2); }
std::string AAAAMMDD(const Date& d) { return Z(d.year, 4) + Z(d.month, 2) + Z(d.day, 2); }

// Payment is judged by the amount, not by the occurrence code. The Bradesco 400 trailer goes by
// the code instead, so an event for these files needs the two to agree.
bool Pago(const EventoRetorno& e) { return e.pago > 0; }

// Sums the face value of the events, paid or not; the amount received is in `pago` and does not
// enter here. The trailers write this sum next to the count of events.
int64_t Total(const std::vector<EventoRetorno>& eventos)
{
    int64_t t = 0;
    for (const auto& e : eventos) t += e.valor;
    return t;
}

// A reason code of the event: how it was paid (internet) or nothing.
std::string Motivo(const EventoRetorno& e) { return Pago(e) ? "33" : ""; }

// ------------------------------------------------------------------ nosso número of each bank

std::string NnBancoDoBrasil(const ContaRetorno& c, int64_t n) { return c.convenio + Z(n, 10); }
// The width depends on the layout: 12 digits plus the check digit fill the 13 positions of the 240
// segment T, and 7 plus the check digit fill the 8 positions of the 400 detail. The check digit is
// computed over the padded number.
std::string NnSantander(int64_t n, size_t tamanho) { return Z(n, tamanho) + boleto::DvNossoNumeroSantander(Z(n, tamanho)); }
// Gives 11 digits followed by the check digit, which is computed with the two digit carteira in
// front although the carteira is not part of the result. The fields that receive the check digit
// are of type 'A', so it need not be a digit.
std::string NnBradesco(const ContaRetorno& c, int64_t n) { return Z(n, 11) + boleto::DvNossoNumeroBradesco(Z(c.carteira, 2), Z(n, 11)); }
// The check digit covers agency (4), account (5), carteira and number (8) in that order. The
// carteira goes in as the caller gives it, without padding, so a shortened one would change the
// digit.
std::string DvItau(const ContaRetorno& c, int64_t n) { return DvModulo10(Z(c.agencia, 4) + Z(c.conta, 5) + c.carteira + Z(n, 8)); }
// The number starts with the last two digits of the year in `hoje`, so the same event gets another
// nosso número when the file is dated in another year. With 2024 and n = 7 it is "24", "2",
// "00007" and the check digit. Agency, convenio and cedente enter the check digit but not the
// number.
std::string NnSicredi(const ContaRetorno& c, int64_t n, const Date& hoje)
{
    const std::string aa = Z(hoje.year % 100, 2);
    return aa + "2" + Z(n, 5) +
           boleto::DvNossoNumeroSicredi(Z(c.agencia, 4) + Z(c.convenio, 2) + Z(c.cedente, 5) + aa + "2" + Z(n, 5));
}
// Seven digits and the check digit, computed over agency (4), cedente (10) and number (7), 21
// digits in all. Agency and cedente do not appear in the result.
std::string NnSicoob(const ContaRetorno& c, int64_t n)
{
    return Z(n, 7) + boleto::DvNossoNumeroSicoob(Z(c.agencia, 4) + Z(c.cedente, 10) + Z(n, 7));
}

// ------------------------------------------------------------------ FEBRABAN 240

struct Banco240 {
    // Values that vary by bank in the 240 records. `nome` must fit 30 positions, and `numero` and
    // the versions must be digits, as they go to 'N' fields. The Santander and Itaú file headers
    // do not read `densidade`, so those banks leave it empty.
    std::string numero, nome, versaoArquivo, versaoLote, densidade;
};

// The common file header. Positions 33-52, where several banks want the agreement or cedente, are
// blank here and get filled through Desvios240::arquivo. The CNPJ must come without punctuation,
// because 19-32 is numeric and exactly 14 wide.
Registro HeaderArquivo(const Banco240& b, const ContaRetorno& c, const Date& hoje)
{
    return {{1, 3, 'N', b.numero},        {4, 7, 'N', "0000"},       {8, 8, 'N', "0"},
            {9, 17, 'A', ""},             {18, 18, 'N', "2"},        {19, 32, 'N', c.cnpj},
            {33, 52, 'A', ""},            {53, 57, 'N', c.agencia},  {58, 58, 'A', c.agenciaDv},
            {59, 70, 'N', c.conta},       {71, 71, 'A', c.contaDv},  {72, 72, 'A', ""},
            {73, 102, 'A', c.nome},       {103, 132, 'A', b.nome},   {133, 142, 'A', ""},
            {143, 143, 'N', "2"},         {144, 151, 'N', D8(hoje)}, {152, 157, 'N', "061532"},
            {158, 163, 'N', "27"},        {164, 166, 'N', b.versaoArquivo}, {167, 171, 'N', b.densidade},
            {172, 191, 'A', ""},          {192, 211, 'A', ""},       {212, 240, 'A', ""}};
}

// The batch header gives the CNPJ 15 positions where the file header gives 14, so the fields after
// it sit one position further on: agency at 54 instead of 53, account at 60 instead of 59. A
// bank's changes to the two headers must keep that shift.
Registro HeaderLote(const Banco240& b, const ContaRetorno& c, const Date& hoje)
{
    return {{1, 3, 'N', b.numero},    {4, 7, 'N', "0001"},         {8, 8, 'N', "1"},
            {9, 9, 'A', "T"},         {10, 11, 'N', "01"},         {12, 13, 'A', ""},
            {14, 16, 'N', b.versaoLote}, {17, 17, 'A', ""},        {18, 18, 'N', "2"},
            {19, 33, 'N', c.cnpj},    {34, 53, 'A', ""},           {54, 58, 'N', c.agencia},
            {59, 59, 'A', c.agenciaDv}, {60, 71, 'N', c.conta},    {72, 72, 'A', c.contaDv},
            {73, 73, 'A', ""},        {74, 103, 'A', c.nome},      {104, 143, 'A', ""},
            {144, 183, 'A', ""},      {184, 191, 'N', "27"},       {192, 199, 'N', D8(hoje)},
            {200, 207, 'N', D8(hoje.addDays(1))}, {208, 240, 'A', ""}};
}

// The nosso número field, 38-57, is left blank because its form belongs to the bank; Desvios240::t
// fills it. The title's key goes to 106-130 and stays blank when `titulo` is zero, so such an
// event has to be recognized by its other fields. Amounts are written as whole numbers without a
// decimal point.
Registro SegmentoT(const Banco240& b, const ContaRetorno& c, const EventoRetorno& e, int seq)
{
    return {{1, 3, 'N', b.numero},         {4, 7, 'N', "0001"},          {8, 8, 'N', "3"},
            {9, 13, 'N', Z(seq, 5)},       {14, 14, 'A', "T"},           {15, 15, 'A', ""},
            {16, 17, 'N', e.ocorrencia},   {18, 22, 'N', c.agencia},     {23, 23, 'A', c.agenciaDv},
            {24, 35, 'N', c.conta},        {36, 36, 'A', c.contaDv},     {37, 37, 'A', ""},
            {38, 57, 'A', ""},             {58, 58, 'N', "1"},           {59, 73, 'A', e.documento},
            {74, 81, 'N', D8(e.vencimento)}, {82, 96, 'N', Z(e.valor, 1)}, {97, 99, 'N', b.numero},
            {100, 104, 'N', c.agencia},    {105, 105, 'A', c.agenciaDv},
            {106, 130, 'A', e.titulo > 0 ? std::to_string(e.titulo) : ""}, {131, 132, 'N', "09"},
            {133, 133, 'N', "2"},          {134, 148, 'N', e.pagadorCnpj}, {149, 188, 'A', e.pagadorNome},
            {189, 198, 'N', "0"},          {199, 213, 'N', Z(e.tarifa, 1)}, {214, 223, 'A', Motivo(e)},
            {224, 240, 'A', ""}};
}

// Carries the money of the event whose segment T comes just before it. The net amount at 93-107 is
// the payment less the fee: 10000 paid with a fee of 250 gives 9750. An unpaid event writes zero,
// since subtracting its fee would give a negative number, which Escreve refuses.
Registro SegmentoU(const Banco240& b, const EventoRetorno& e, int seq, const Date& hoje)
{
    // The credit falls on the day after the file's date, the same day that the FEBRABAN batch
    // header announces. An unpaid event has "0", which the numeric field widens to eight zeros.
    const std::string credito = Pago(e) ? D8(hoje.addDays(1)) : "0";
    return {{1, 3, 'N', b.numero},        {4, 7, 'N', "0001"},         {8, 8, 'N', "3"},
            {9, 13, 'N', Z(seq, 5)},      {14, 14, 'A', "U"},          {15, 15, 'A', ""},
            {16, 17, 'N', e.ocorrencia},  {18, 32, 'N', Z(e.juros, 1)}, {33, 47, 'N', Z(e.desconto, 1)},
            {48, 62, 'N', "0"},           {63, 77, 'N', "0"},          {78, 92, 'N', Z(e.pago, 1)},
            {93, 107, 'N', Z(Pago(e) ? e.pago - e.tarifa : 0, 1)},    {108, 122, 'N', "0"},
            {123, 137, 'N', "0"},         {138, 145, 'N', D8(hoje)},   {146, 153, 'N', credito},
            {154, 157, 'A', ""},          {158, 165, 'A', ""},         {166, 180, 'N', "0"},
            {181, 210, 'A', ""},          {211, 213, 'N', "0"},        {214, 233, 'N', "0"},
            {234, 240, 'A', ""}};
}

// `registros` counts the records of the batch with its header and this trailer, while 24-29 counts
// events, not segments. Two events give 6 records and a count of 2.
Registro TrailerLote(const Banco240& b, int registros, const std::vector<EventoRetorno>& eventos)
{
    return {{1, 3, 'N', b.numero},  {4, 7, 'N', "0001"},  {8, 8, 'N', "5"},   {9, 17, 'A', ""},
            {18, 23, 'N', Z(registros, 1)}, {24, 29, 'N', Z(static_cast<int64_t>(eventos.size()), 1)},
            {30, 46, 'N', Z(Total(eventos), 1)}, {47, 52, 'N', "0"}, {53, 69, 'N', "0"}, {70, 75, 'N', "0"},
            {76, 92, 'N', "0"}, {93, 98, 'N', "0"}, {99, 115, 'N', "0"}, {116, 123, 'A', ""}, {124, 240, 'A', ""}};
}

// `linhas` counts the lines of the whole file, this one included. The batch number is 9999 here,
// in place of the 0001 of the batch records.
Registro TrailerArquivo(const Banco240& b, int linhas)
{
    return {{1, 3, 'N', b.numero}, {4, 7, 'N', "9999"}, {8, 8, 'N', "9"}, {9, 17, 'A', ""},
            {18, 23, 'N', "1"},    {24, 29, 'N', Z(linhas, 1)}, {30, 35, 'N', "0"}, {36, 240, 'A', ""}};
}

// How a bank changes the FEBRABAN records: the header of the file and of
// the batch, the segments T and U of an event, the trailers.
struct Desvios240 {
    // Fields that replace those of the common records through Troca; a table left empty changes
    // nothing.
    Registro arquivo, lote;
    // A function and not a table, because the nosso número differs from event to event. It is a
    // plain function pointer, so the lambdas given to it cannot capture; that is why the account
    // and the date are passed as arguments.
    Registro (*t)(const ContaRetorno&, const EventoRetorno&, const Date&) = nullptr;
    Registro u, trailerArquivo;
};

// Assembles a 240 file from the records and segment builders it is given, so that the banks with
// their own layout share the order and the counting with those that follow FEBRABAN. The bank's
// changes are applied to each of these records except the batch trailer.
std::vector<std::string> Arquivo240(const Banco240& b, const ContaRetorno& c, const std::vector<EventoRetorno>& eventos,
                                    const Date& hoje, const Desvios240& d, Registro arquivo, Registro lote,
                                    Registro (*t)(const Banco240&, const ContaRetorno&, const EventoRetorno&, int),
                                    Registro (*u)(const Banco240&, const EventoRetorno&, int, const Date&))
{
    std::vector<std::string> r{Escreve(240, Troca(std::move(arquivo), d.arquivo)),
                               Escreve(240, Troca(std::move(lote), d.lote))};
    // Numbers the segments, not the events: the first event has T as 1 and U as 2, the second has
    // 3 and 4. The batch trailer's record count is derived from its last value.
    int seq = 0;
    for (const auto& e : eventos) {
        Registro segT = t(b, c, e, ++seq);
        // A null `t` means that the bank's segment T builder already writes the nosso número
        // itself, as those of Santander and Itaú do.
        if (d.t) segT = Troca(segT, d.t(c, e, hoje));
        r.push_back(Escreve(240, segT));
        r.push_back(Escreve(240, Troca(u(b, e, ++seq, hoje), d.u)));
    }
    // The 2 stands for the batch header and this trailer, which `seq` does not count. With no
    // events the count is 2 and the file is still complete, with four lines.
    r.push_back(Escreve(240, TrailerLote(b, seq + 2, eventos)));
    // The batch trailer must already be in the list, since the total is taken from its size plus
    // this last line. With two events the list holds 7 lines at this point, and 8 is written.
    r.push_back(Escreve(240, Troca(TrailerArquivo(b, static_cast<int>(r.size()) + 1), d.trailerArquivo)));
    return r;
}

std::vector<std::string> Febraban(const Banco240& b, const ContaRetorno& c, const std::vector<EventoRetorno>& eventos,
                                  const Date& hoje, const Desvios240& d)
{
    // The FEBRABAN banks differ just by what `d` replaces; the four builders are the common ones.
    return Arquivo240(b, c, eventos, hoje, d, HeaderArquivo(b, c, hoje), HeaderLote(b, c, hoje), SegmentoT, SegmentoU);
}

// Santander's own 240 (H7815): file and batch headers, segment T; U as FEBRABAN but its last positions.
Registro HeaderArquivoSantander(const Banco240& b, const ContaRetorno& c, const Date& hoje)
{
    // The agency has 4 positions here and the check digits are numeric, so an agency of 5 digits
    // or a check digit with a letter throws. The FEBRABAN header accepts both. The cedente is
    // written directly at 53-61, with no need for a replacement table.
    return {{1, 3, 'N', b.numero}, {4, 7, 'N', "0000"}, {8, 8, 'N', "0"}, {9, 16, 'A', ""},
            {17, 17, 'N', "2"},    {18, 32, 'N', c.cnpj}, {33, 36, 'N', c.agencia}, {37, 37, 'N', c.agenciaDv},
            {38, 46, 'N', c.conta}, {47, 47, 'N', c.contaDv}, {48, 52, 'A', ""}, {53, 61, 'N', c.cedente},
            {62, 72, 'A', ""},     {73, 102, 'A', c.nome}, {103, 132, 'A', b.nome}, {133, 142, 'A', ""},
            {143, 143, 'N', "2"},  {144, 151, 'N', D8(hoje)}, {152, 157, 'A', ""}, {158, 163, 'N', "27"},
            {164, 166, 'N', b.versaoArquivo}, {167, 240, 'A', ""}};
}

// The cedente comes before the agency in this header, the reverse of the file header. The account
// fields keep the widths of that one, 4 for the agency and 9 for the account. From 200 on it is
// blank, so no credit date is announced here.
Registro HeaderLoteSantander(const Banco240& b, const ContaRetorno& c, const Date& hoje)
{
    return {{1, 3, 'N', b.numero}, {4, 7, 'N', "0001"}, {8, 8, 'N', "1"}, {9, 9, 'A', "T"},
            {10, 11, 'N', "01"},   {12, 13, 'A', ""},   {14, 16, 'N', b.versaoLote}, {17, 17, 'A', ""},
            {18, 18, 'N', "2"},    {19, 33, 'N', c.cnpj}, {34, 42, 'N', c.cedente}, {43, 53, 'A', ""},
            {54, 57, 'N', c.agencia}, {58, 58, 'N', c.agenciaDv}, {59, 67, 'N', c.conta}, {68, 68, 'N', c.contaDv},
            {69, 73, 'A', ""},     {74, 103, 'A', c.nome}, {104, 183, 'A', ""}, {184, 191, 'N', "27"},
            {192, 199, 'N', D8(hoje)}, {200, 240, 'A', ""}};
}

// The nosso número sits at 41-53 and is written here complete with its check digit. The fields
// after it start four or five positions earlier than in the FEBRABAN segment: the document at 55
// instead of 59, the fee at 194 instead of 199. Replacement tables made for the FEBRABAN positions
// would not fit this record.
Registro SegmentoTSantander(const Banco240& b, const ContaRetorno& c, const EventoRetorno& e, int seq)
{
    return {{1, 3, 'N', b.numero},        {4, 7, 'N', "0001"},            {8, 8, 'N', "3"},
            {9, 13, 'N', Z(seq, 5)},      {14, 14, 'A', "T"},             {15, 15, 'A', ""},
            {16, 17, 'A', e.ocorrencia},  {18, 21, 'N', c.agencia},       {22, 22, 'N', c.agenciaDv},
            {23, 31, 'N', c.conta},       {32, 32, 'N', c.contaDv},       {33, 40, 'A', ""},
            {41, 53, 'N', NnSantander(e.nossoNumero, 12)}, {54, 54, 'A', "5"}, {55, 69, 'A', e.documento},
            {70, 77, 'N', D8(e.vencimento)}, {78, 92, 'N', Z(e.valor, 1)}, {93, 95, 'N', b.numero},
            {96, 99, 'N', c.agencia},     {100, 100, 'N', c.agenciaDv},
            {101, 125, 'A', e.titulo > 0 ? std::to_string(e.titulo) : ""}, {126, 127, 'N', "09"},
            {128, 128, 'N', "2"},         {129, 143, 'N', e.pagadorCnpj}, {144, 183, 'A', e.pagadorNome},
            {184, 193, 'A', c.conta},     {194, 208, 'N', Z(e.tarifa, 1)}, {209, 218, 'A', Motivo(e)},
            {219, 240, 'A', ""}};
}

// Itaú's own 240: file and batch headers, segments T and U.
Registro HeaderArquivoItau(const Banco240& b, const ContaRetorno& c, const Date& hoje)
{
    // One check digit serves agency and account together: it is computed over 4 plus 5 digits and
    // goes to 72, while 58 and 71 stay blank. The account has 5 positions, so a longer one throws.
    // The account's own contaDv is not used in the Itaú records.
    return {{1, 3, 'N', b.numero}, {4, 7, 'N', "0000"}, {8, 8, 'N', "0"}, {9, 17, 'A', ""},
            {18, 18, 'N', "2"},    {19, 32, 'N', c.cnpj}, {33, 52, 'A', ""}, {53, 53, 'N', "0"},
            {54, 57, 'N', c.agencia}, {58, 58, 'A', ""}, {59, 65, 'N', "0"}, {66, 70, 'N', c.conta},
            {71, 71, 'A', ""},     {72, 72, 'N', DvModulo10(Z(c.agencia, 4) + Z(c.conta, 5))},
            {73, 102, 'A', c.nome}, {103, 132, 'A', b.nome}, {133, 142, 'A', ""}, {143, 143, 'N', "2"},
            {144, 151, 'N', D8(hoje)}, {152, 157, 'N', "061532"}, {158, 163, 'N', "27"},
            {164, 166, 'N', b.versaoArquivo}, {167, 171, 'N', "0"}, {172, 225, 'A', ""}, {226, 228, 'N', "0"},
            {229, 240, 'A', ""}};
}

// The same agency and account block as in the file header, one position further on because of the
// 15 position CNPJ. The check digit is therefore at 73.
Registro HeaderLoteItau(const Banco240& b, const ContaRetorno& c, const Date& hoje)
{
    return {{1, 3, 'N', b.numero}, {4, 7, 'N', "0001"}, {8, 8, 'N', "1"}, {9, 9, 'A', "T"},
            {10, 11, 'N', "01"},   {12, 13, 'N', "00"}, {14, 16, 'N', b.versaoLote}, {17, 17, 'A', ""},
            {18, 18, 'N', "2"},    {19, 33, 'N', c.cnpj}, {34, 53, 'A', ""}, {54, 54, 'N', "0"},
            {55, 58, 'N', c.agencia}, {59, 59, 'A', ""}, {60, 66, 'N', "0"}, {67, 71, 'N', c.conta},
            {72, 72, 'A', ""},     {73, 73, 'N', DvModulo10(Z(c.agencia, 4) + Z(c.conta, 5))},
            {74, 103, 'A', c.nome}, {104, 183, 'A', ""}, {184, 191, 'N', "27"}, {192, 199, 'N', D8(hoje)},
            {200, 207, 'N', D8(hoje.addDays(1))}, {208, 240, 'A', ""}};
}

// The carteira, the 8 digit number and its check digit occupy 38-49. Some texts are shorter than
// in the FEBRABAN segment: the document has 10 positions instead of 15 and the payer's name 30
// instead of 40, so values that pass for other banks can throw here.
Registro SegmentoTItau(const Banco240& b, const ContaRetorno& c, const EventoRetorno& e, int seq)
{
    return {{1, 3, 'N', b.numero},        {4, 7, 'N', "0001"},         {8, 8, 'N', "3"},
            {9, 13, 'N', Z(seq, 5)},      {14, 14, 'A', "T"},          {15, 15, 'A', ""},
            {16, 17, 'N', e.ocorrencia},  {18, 18, 'N', "0"},          {19, 22, 'N', c.agencia},
            {23, 30, 'N', "0"},           {31, 35, 'N', c.conta},      {36, 36, 'N', "0"},
            {37, 37, 'N', DvModulo10(Z(c.agencia, 4) + Z(c.conta, 5))}, {38, 40, 'N', c.carteira},
            {41, 48, 'N', Z(e.nossoNumero, 8)}, {49, 49, 'N', DvItau(c, e.nossoNumero)}, {50, 57, 'A', ""},
            {58, 58, 'N', "0"},           {59, 68, 'A', e.documento},  {69, 73, 'A', ""},
            {74, 81, 'N', D8(e.vencimento)}, {82, 96, 'N', Z(e.valor, 1)}, {97, 99, 'N', "0"},
            {100, 104, 'N', c.agencia},   {105, 105, 'N', "0"},
            {106, 130, 'A', e.titulo > 0 ? std::to_string(e.titulo) : ""}, {131, 132, 'N', "0"},
            {133, 133, 'N', "2"},         {134, 148, 'N', e.pagadorCnpj}, {149, 178, 'A', e.pagadorNome},
            {179, 188, 'A', ""},          {189, 198, 'N', "0"},        {199, 213, 'N', Z(e.tarifa, 1)},
            {214, 221, 'A', ""},          {222, 223, 'A', Pago(e) ? "CC" : ""}, {224, 240, 'A', ""}};
}

// The amounts and dates keep the positions of the FEBRABAN segment U, with the same rule for the
// net amount and the credit date. What differs is the filling: 154-165 and 211-233 are zeros here,
// where the common segment has blanks in the first range.
Registro SegmentoUItau(const Banco240& b, const EventoRetorno& e, int seq, const Date& hoje)
{
    return {{1, 3, 'N', b.numero},       {4, 7, 'N', "0001"},          {8, 8, 'N', "3"},
            {9, 13, 'N', Z(seq, 5)},     {14, 14, 'A', "U"},           {15, 15, 'A', ""},
            {16, 17, 'N', e.ocorrencia}, {18, 32, 'N', Z(e.juros, 1)}, {33, 47, 'N', Z(e.desconto, 1)},
            {48, 62, 'N', "0"},          {63, 77, 'N', "0"},           {78, 92, 'N', Z(e.pago, 1)},
            {93, 107, 'N', Z(Pago(e) ? e.pago - e.tarifa : 0, 1)},     {108, 137, 'N', "0"},
            {138, 145, 'N', D8(hoje)},   {146, 153, 'N', Pago(e) ? D8(hoje.addDays(1)) : "0"},
            {154, 157, 'N', "0"},        {158, 165, 'N', "0"},         {166, 180, 'N', "0"},
            {181, 210, 'A', ""},         {211, 233, 'N', "0"},         {234, 240, 'A', ""}};
}

// ------------------------------------------------------------------ CNAB 400

std::vector<std::string> Arquivo400(const Registro& header, const std::vector<EventoRetorno>& eventos,
                                    const std::function<Registro(const EventoRetorno&)>& detalhe,
                                    const std::function<Registro(int seq)>& trailer)
{
    // The line number at 395-400 is set here and replaces whatever the bank's table holds there,
    // so the "0" in the detail tables never reaches the file.
    std::vector<std::string> r{Escreve(400, Troca(header, {{395, 400, 'N', "1"}}))};
    // The size is read before the new line is added, so the first event gets 2, right after the
    // header. With two events the details are 2 and 3 and the trailer is 4.
    for (const auto& e : eventos)
        r.push_back(Escreve(400, Troca(detalhe(e), {{395, 400, 'N', Z(static_cast<int64_t>(r.size()) + 1, 1)}})));
    // The trailer does not pass through Troca, so each bank's trailer function has to write the
    // number it receives at 395-400 itself.
    r.push_back(Escreve(400, trailer(static_cast<int>(r.size()) + 1)));
    return r;
}

std::vector<std::string> Bradesco400(const ContaRetorno& c, const std::vector<EventoRetorno>& eventos, const Date& hoje)
{
    // The cedente fills 27-46 as a 20 digit number. No agency or account appears in this header;
    // the details carry them.
    const Registro header{{1, 1, 'N', "0"},       {2, 2, 'N', "2"},        {3, 9, 'A', "RETORNO"},
                          {10, 11, 'N', "01"},    {12, 26, 'A', "COBRANCA"}, {27, 46, 'N', c.cedente},
                          {47, 76, 'A', c.nome},  {77, 79, 'N', "237"},    {80, 94, 'A', "BRADESCO"},
                          {95, 100, 'N', D6(hoje)}, {101, 108, 'N', "01600000"}, {109, 113, 'N', "27"},
                          {114, 379, 'A', ""},    {380, 385, 'N', D6(hoje.addDays(1))}, {386, 394, 'A', ""},
                          {395, 400, 'N', "1"}};
    // The widths add up to the field at 21-37: 1 + 3 + 5 + 7 + 1 = 17. Z does not cut, so an
    // account of 8 digits makes 18 characters and Escreve throws. The field is text, which allows
    // a letter as the account's check digit.
    const std::string empresa = "0" + Z(c.carteira, 3) + Z(c.agencia, 5) + Z(c.conta, 7) + c.contaDv;
    auto detalhe = [&](const EventoRetorno& e) -> Registro {
        const std::string nn = NnBradesco(c, e.nossoNumero);
        // The nosso número goes in twice, at 71-82, which it fills, and at 127-146, with blanks
        // after it. Position 108 has room for one digit of the carteira: "09" and "9" both give
        // "9", while a three digit carteira leaves two characters and throws.
        return {{1, 1, 'N', "1"},          {2, 3, 'N', "02"},          {4, 17, 'N', c.cnpj},
                {18, 20, 'N', "0"},        {21, 37, 'A', empresa},
                {38, 62, 'A', e.titulo > 0 ? std::to_string(e.titulo) : ""}, {63, 70, 'N', "0"},
                {71, 82, 'A', nn},         {83, 92, 'N', "0"},         {93, 104, 'A', "000000000000"},
                {105, 105, 'A', ""},       {106, 107, 'N', "0"},       {108, 108, 'N', Z(c.carteira, 2).substr(1)},
                {109, 110, 'N', e.ocorrencia}, {111, 116, 'N', D6(hoje)}, {117, 126, 'A', e.documento},
                {127, 146, 'A', nn},       {147, 152, 'N', D6(e.vencimento)}, {153, 165, 'N', Z(e.valor, 1)},
                {166, 168, 'N', "237"},    {169, 173, 'N', c.agencia}, {174, 175, 'A', ""},
                {176, 188, 'N', Z(e.tarifa, 1)}, {189, 201, 'N', "0"}, {202, 214, 'N', "0"},
                {215, 227, 'N', "0"},      {228, 240, 'N', "0"},       {241, 253, 'N', Z(e.desconto, 1)},
                {254, 266, 'N', Z(e.pago, 1)}, {267, 279, 'N', Z(e.juros, 1)}, {280, 292, 'N', "0"},
                {293, 294, 'A', ""},       {295, 295, 'A', ""},
                {296, 301, 'N', Pago(e) ? D6(hoje.addDays(1)) : "0"}, {302, 304, 'N', Pago(e) ? "2" : "0"},
                {305, 314, 'A', ""},       {315, 318, 'N', "0237"},    {319, 328, 'A', Pago(e) ? "00" : ""},
                {329, 368, 'A', ""},       {369, 370, 'N', "0"},       {371, 380, 'A', ""},
                {381, 394, 'A', ""},       {395, 400, 'N', "0"}};
    };
    auto trailer = [&](int seq) -> Registro {
        int64_t pagos = 0, valorPagos = 0;
        // Settled titles are counted by the occurrence "06" and not by Pago. For two events "06"
        // that paid 10000 and 5000 and one "02", the count is 2 and the sum 15000, while the count
        // at 18-25 is 3 and the total at 26-39 uses the face values of the three.
        for (const auto& e : eventos)
            if (e.ocorrencia == "06") {
                ++pagos;
                valorPagos += e.pago;
            }
        // The amount settled is written at 75-86 and again at 92-103, with the count between them.
        // These fields have 12 positions, two fewer than the total of face values.
        return {{1, 1, 'N', "9"},   {2, 2, 'N', "2"},    {3, 4, 'N', "01"},   {5, 7, 'N', "237"},
                {8, 17, 'A', ""},   {18, 25, 'N', Z(static_cast<int64_t>(eventos.size()), 1)},
                {26, 39, 'N', Z(Total(eventos), 1)}, {40, 47, 'N', "27"}, {48, 57, 'A', ""}, {58, 62, 'N', "0"},
                {63, 74, 'N', "0"}, {75, 86, 'N', Z(valorPagos, 1)}, {87, 91, 'N', Z(pagos, 1)},
                {92, 103, 'N', Z(valorPagos, 1)}, {104, 108, 'N', "0"}, {109, 120, 'N', "0"}, {121, 125, 'N', "0"},
                {126, 137, 'N', "0"}, {138, 142, 'N', "0"}, {143, 154, 'N', "0"}, {155, 159, 'N', "0"},
                {160, 171, 'N', "0"}, {172, 176, 'N', "0"}, {177, 188, 'N', "0"}, {189, 362, 'A', ""},
                {363, 377, 'N', "0"}, {378, 385, 'N', "0"}, {386, 394, 'A', ""}, {395, 400, 'N', Z(seq, 1)}};
    };
    return Arquivo400(header, eventos, detalhe, trailer);
}

std::vector<std::string> Itau400(const ContaRetorno& c, const std::vector<EventoRetorno>& eventos, const Date& hoje)
{
    // The joint check digit of agency and account, the same calculation as in the Itaú 240
    // headers. The file header and the details share it, so it is computed once.
    const std::string dac = DvModulo10(Z(c.agencia, 4) + Z(c.conta, 5));
    const Registro header{{1, 1, 'N', "0"},       {2, 2, 'N', "2"},        {3, 9, 'A', "RETORNO"},
                          {10, 11, 'N', "01"},    {12, 26, 'A', "COBRANCA"}, {27, 30, 'N', c.agencia},
                          {31, 32, 'N', "0"},     {33, 37, 'N', c.conta},  {38, 38, 'N', dac},
                          {39, 46, 'A', ""},      {47, 76, 'A', c.nome},   {77, 79, 'N', "341"},
                          {80, 94, 'A', "BANCO ITAU SA"}, {95, 100, 'N', D6(hoje)}, {101, 105, 'N', "1600"},
                          {106, 108, 'A', "BPI"}, {109, 113, 'N', "27"},   {114, 119, 'N', D6(hoje.addDays(1))},
                          {120, 394, 'A', ""},    {395, 400, 'N', "1"}};
    auto detalhe = [&](const EventoRetorno& e) -> Registro {
        // The 8 digit number appears three times, at 63, 86 and 127, and just the second is
        // followed by its check digit. The three must stay equal. The credit date at 296-301 is of
        // type 'A', so an unpaid event leaves blanks there and not the zeros that the other banks'
        // details have.
        return {{1, 1, 'N', "1"},          {2, 3, 'N', "02"},           {4, 17, 'N', c.cnpj},
                {18, 21, 'N', c.agencia},  {22, 23, 'N', "0"},          {24, 28, 'N', c.conta},
                {29, 29, 'N', dac},        {30, 37, 'A', ""},
                {38, 62, 'A', e.titulo > 0 ? std::to_string(e.titulo) : ""}, {63, 70, 'N', Z(e.nossoNumero, 8)},
                {71, 82, 'A', ""},         {83, 85, 'N', c.carteira},   {86, 93, 'N', Z(e.nossoNumero, 8)},
                {94, 94, 'N', DvItau(c, e.nossoNumero)}, {95, 107, 'A', ""}, {108, 108, 'A', "I"},
                {109, 110, 'N', e.ocorrencia}, {111, 116, 'N', D6(hoje)}, {117, 126, 'A', e.documento},
                {127, 134, 'N', Z(e.nossoNumero, 8)}, {135, 146, 'A', ""}, {147, 152, 'N', D6(e.vencimento)},
                {153, 165, 'N', Z(e.valor, 1)}, {166, 168, 'N', "341"},  {169, 172, 'N', c.agencia},
                {173, 173, 'N', "0"},      {174, 175, 'N', "01"},       {176, 188, 'N', Z(e.tarifa, 1)},
                {189, 214, 'A', ""},       {215, 227, 'N', "0"},        {228, 240, 'N', "0"},
                {241, 253, 'N', Z(e.desconto, 1)}, {254, 266, 'N', Z(e.pago, 1)}, {267, 279, 'N', Z(e.juros, 1)},
                {280, 292, 'N', "0"},      {293, 293, 'A', ""},         {294, 295, 'A', ""},
                {296, 301, 'A', Pago(e) ? D6(hoje.addDays(1)) : ""},    {302, 305, 'N', "0"},
                {306, 311, 'A', ""},       {312, 324, 'N', "0"},        {325, 354, 'A', e.pagadorNome},
                {355, 377, 'A', ""},       {378, 385, 'A', ""},         {386, 392, 'A', ""},
                {393, 394, 'A', Pago(e) ? "CC" : ""}, {395, 400, 'N', "0"}};
    };
    auto trailer = [&](int seq) -> Registro {
        // The count of events and the sum of their face values are written twice, at 18-39 and at
        // 213-234. With no events both are zeros.
        return {{1, 1, 'N', "9"},     {2, 2, 'N', "2"},     {3, 4, 'N', "01"},   {5, 7, 'N', "341"},
                {8, 17, 'A', ""},     {18, 25, 'N', Z(static_cast<int64_t>(eventos.size()), 1)},
                {26, 39, 'N', Z(Total(eventos), 1)}, {40, 47, 'A', "27"}, {48, 57, 'A', ""}, {58, 65, 'N', "0"},
                {66, 79, 'N', "0"},   {80, 87, 'A', ""},    {88, 177, 'A', ""},  {178, 185, 'N', "0"},
                {186, 199, 'N', "0"}, {200, 207, 'A', ""},  {208, 212, 'N', "27"},
                {213, 220, 'N', Z(static_cast<int64_t>(eventos.size()), 1)}, {221, 234, 'N', Z(Total(eventos), 1)},
                {235, 394, 'A', ""},  {395, 400, 'N', Z(seq, 1)}};
    };
    return Arquivo400(header, eventos, detalhe, trailer);
}

std::vector<std::string> BancoDoBrasil400(const ContaRetorno& c, const std::vector<EventoRetorno>& eventos,
                                          const Date& hoje)
{
    // The carteira comes as two codes joined by a hyphen: "17-019" splits into "17" and "019".
    // Without a hyphen both parts become the whole text, because npos + 1 wraps around to 0.
    const auto sep = c.carteira.find('-');
    const std::string carteira = c.carteira.substr(0, sep), variacao = c.carteira.substr(sep + 1);
    // The agreement has exactly 7 positions at 150-156, so a longer one throws. The bank's number
    // and name share one text field at 77-94.
    const Registro header{{1, 1, 'N', "0"},      {2, 2, 'N', "2"},          {3, 9, 'A', "RETORNO"},
                          {10, 11, 'N', "01"},   {12, 19, 'A', "COBRANCA"}, {20, 26, 'A', ""},
                          {27, 30, 'N', c.agencia}, {31, 31, 'A', c.agenciaDv}, {32, 39, 'N', c.conta},
                          {40, 40, 'A', c.contaDv}, {41, 46, 'N', "0"},     {47, 76, 'A', c.nome},
                          {77, 94, 'A', "001BANCODOBRASIL"}, {95, 100, 'N', D6(hoje)}, {101, 107, 'N', "27"},
                          {108, 149, 'A', ""},   {150, 156, 'N', c.convenio}, {157, 394, 'A', ""},
                          {395, 400, 'N', "1"}};
    auto detalhe = [&](const EventoRetorno& e) -> Registro {
        // The detail record starts with "7", where the other banks here use "1". The nosso número
        // fills 17 positions, from a 7 digit agreement and a 10 digit number; a shorter agreement
        // would get zeros on its left. The fee has just 7 positions, against 13 in the other
        // banks' details, so 9999999 is the largest that fits. The net amount at 306-318 follows
        // the rule of segment U.
        return {{1, 1, 'N', "7"},          {2, 3, 'N', "0"},             {4, 17, 'N', "0"},
                {18, 21, 'N', c.agencia},  {22, 22, 'A', c.agenciaDv},   {23, 30, 'N', c.conta},
                {31, 31, 'A', c.contaDv},  {32, 38, 'N', c.convenio},
                {39, 63, 'A', e.titulo > 0 ? std::to_string(e.titulo) : ""},
                {64, 80, 'N', NnBancoDoBrasil(c, e.nossoNumero)}, {81, 81, 'N', "7"}, {82, 82, 'N', "0"},
                {83, 86, 'N', "0"},        {87, 88, 'N', Pago(e) ? "04" : "0"}, {89, 91, 'A', ""},
                {92, 94, 'N', variacao},   {95, 95, 'N', "0"},           {96, 100, 'N', "0"},
                {101, 105, 'N', "0"},      {106, 106, 'A', ""},          {107, 108, 'N', carteira},
                {109, 110, 'N', e.ocorrencia}, {111, 116, 'N', D6(hoje)}, {117, 126, 'A', e.documento},
                {127, 146, 'A', ""},       {147, 152, 'N', D6(e.vencimento)}, {153, 165, 'N', Z(e.valor, 1)},
                {166, 168, 'N', "001"},    {169, 172, 'N', c.agencia},   {173, 173, 'A', c.agenciaDv},
                {174, 175, 'N', "01"},     {176, 181, 'N', Pago(e) ? D6(hoje.addDays(1)) : "0"},
                {182, 188, 'N', Z(e.tarifa, 1)}, {189, 201, 'N', "0"},   {202, 214, 'N', "0"},
                {215, 227, 'N', "0"},      {228, 240, 'N', "0"},         {241, 253, 'N', Z(e.desconto, 1)},
                {254, 266, 'N', Z(e.pago, 1)}, {267, 279, 'N', Z(e.juros, 1)}, {280, 292, 'N', "0"},
                {293, 305, 'N', "0"},      {306, 318, 'N', Z(Pago(e) ? e.pago - e.tarifa : 0, 1)},
                {319, 319, 'N', Pago(e) ? "2" : "0"}, {320, 320, 'N', "0"}, {321, 332, 'N', "0"},
                {333, 333, 'A', ""},       {334, 342, 'N', "0"},         {343, 349, 'N', "0"},
                {350, 358, 'N', "0"},      {359, 365, 'N', "0"},         {366, 374, 'N', "0"},
                {375, 381, 'N', "0"},      {382, 390, 'N', "0"},         {391, 391, 'N', "0"},
                {392, 392, 'A', ""},       {393, 394, 'N', Pago(e) ? "3" : "0"}, {395, 400, 'N', "0"}};
    };
    auto trailer = [&](int seq) -> Registro {
        // The count and total at 18-39 cover the events; the later groups of counters are written
        // as zeros whatever the events are.
        return {{1, 1, 'N', "9"},     {2, 2, 'N', "2"},     {3, 4, 'N', "01"},   {5, 7, 'N', "001"},
                {8, 17, 'A', ""},     {18, 25, 'N', Z(static_cast<int64_t>(eventos.size()), 1)},
                {26, 39, 'N', Z(Total(eventos), 1)}, {40, 47, 'N', "27"}, {48, 57, 'A', ""},
                {58, 65, 'N', "0"},   {66, 79, 'N', "0"},   {80, 87, 'N', "0"},  {88, 97, 'A', ""},
                {98, 105, 'N', "0"},  {106, 119, 'N', "0"}, {120, 127, 'N', "0"}, {128, 137, 'A', ""},
                {138, 145, 'N', "0"}, {146, 159, 'N', "0"}, {160, 167, 'N', "0"}, {168, 217, 'A', ""},
                {218, 225, 'N', "0"}, {226, 239, 'N', "0"}, {240, 247, 'N', "0"}, {248, 394, 'A', ""},
                {395, 400, 'N', Z(seq, 1)}};
    };
    return Arquivo400(header, eventos, detalhe, trailer);
}

std::vector<std::string> Santander400(const ContaRetorno& c, const std::vector<EventoRetorno>& eventos, const Date& hoje)
{
    // The account is written twice in a row, at 31-38 and 39-46, and the details repeat that pair
    // at 22-37. It must have at most 8 digits. The cedente has 7 positions here, against 9 in the
    // 240 headers.
    const Registro header{{1, 1, 'N', "0"},       {2, 2, 'N', "2"},          {3, 9, 'A', "RETORNO"},
                          {10, 11, 'N', "01"},    {12, 26, 'A', "COBRANCA"}, {27, 30, 'N', c.agencia},
                          {31, 38, 'N', c.conta}, {39, 46, 'N', c.conta},    {47, 76, 'A', c.nome},
                          {77, 79, 'N', "033"},   {80, 94, 'A', "SANTANDER"}, {95, 100, 'N', D6(hoje)},
                          {101, 110, 'A', ""},    {111, 117, 'N', c.cedente}, {118, 391, 'A', ""},
                          {392, 394, 'N', "1"},   {395, 400, 'N', "1"}};
    auto detalhe = [&](const EventoRetorno& e) -> Registro {
        // Seven digits plus the check digit, so the same event shows a shorter number here than in
        // the Santander 240 file. A number above 9999999 makes 9 characters and throws in the 8
        // position fields.
        const std::string nn = NnSantander(e.nossoNumero, 7);
        // The nosso número is at 63-70 and again at 127-134. Payment decides several fields
        // together: the credit date, the net amount at 367-379 and the "C" at 380 are filled for a
        // paid event and are zeros or blank for an unpaid one.
        return {{1, 1, 'N', "1"},           {2, 3, 'N', "02"},            {4, 17, 'N', c.cnpj},
                {18, 21, 'N', c.agencia},   {22, 29, 'N', c.conta},       {30, 37, 'N', c.conta},
                {38, 62, 'A', e.titulo > 0 ? std::to_string(e.titulo) : ""}, {63, 70, 'N', nn},
                {71, 107, 'A', ""},         {108, 108, 'N', "5"},         {109, 110, 'N', e.ocorrencia},
                {111, 116, 'N', D6(hoje)},  {117, 126, 'A', e.documento}, {127, 134, 'N', nn},
                {135, 136, 'N', "0"},       {137, 139, 'A', ""},          {140, 142, 'A', ""},
                {143, 145, 'A', ""},        {146, 146, 'A', ""},          {147, 152, 'N', D6(e.vencimento)},
                {153, 165, 'N', Z(e.valor, 1)}, {166, 168, 'N', "033"},   {169, 173, 'N', c.agencia},
                {174, 175, 'N', "01"},      {176, 188, 'N', Z(e.tarifa, 1)}, {189, 201, 'N', "0"},
                {202, 214, 'N', "0"},       {215, 227, 'N', "0"},         {228, 240, 'N', "0"},
                {241, 253, 'N', Z(e.desconto, 1)}, {254, 266, 'N', Z(e.pago, 1)}, {267, 279, 'N', Z(e.juros, 1)},
                {280, 292, 'N', "0"},       {293, 293, 'A', ""},          {294, 294, 'A', "N"},
                {295, 295, 'A', ""},        {296, 301, 'N', Pago(e) ? D6(hoje.addDays(1)) : "0"},
                {302, 337, 'A', e.pagadorNome}, {338, 338, 'A', ""},      {339, 340, 'N', "00"},
                {341, 353, 'N', "0"},       {354, 366, 'N', "0"},
                {367, 379, 'N', Z(Pago(e) ? e.pago - e.tarifa : 0, 1)},   {380, 380, 'A', Pago(e) ? "C" : ""},
                {381, 391, 'A', ""},        {392, 394, 'N', "1"},         {395, 400, 'N', "0"}};
    };
    auto trailer = [&](int seq) -> Registro {
        return {{1, 1, 'N', "9"},     {2, 2, 'N', "2"},     {3, 4, 'N', "01"},   {5, 7, 'N', "033"},
                {8, 17, 'A', ""},     {18, 25, 'N', Z(static_cast<int64_t>(eventos.size()), 1)},
                {26, 39, 'N', Z(Total(eventos), 1)}, {40, 47, 'N', "27"}, {48, 97, 'A', ""},
                {98, 105, 'N', "0"},  {106, 119, 'N', "0"}, {120, 127, 'N', "0"}, {128, 137, 'A', ""},
                {138, 145, 'N', "0"}, {146, 159, 'N', "0"}, {160, 167, 'N', "0"}, {168, 394, 'A', ""},
                {395, 400, 'N', Z(seq, 1)}};
    };
    return Arquivo400(header, eventos, detalhe, trailer);
}

std::vector<std::string> Sicredi400(const ContaRetorno& c, const std::vector<EventoRetorno>& eventos, const Date& hoje)
{
    // The company is identified by cedente and CNPJ alone; its name, agency and account are not
    // written. The date has the year first and 8 positions, unlike the 6 position date in the
    // other 400 headers.
    const Registro header{{1, 1, 'N', "0"},        {2, 2, 'N', "2"},          {3, 9, 'A', "RETORNO"},
                          {10, 11, 'N', "01"},     {12, 26, 'A', "COBRANCA"}, {27, 31, 'N', c.cedente},
                          {32, 45, 'N', c.cnpj},   {46, 76, 'A', ""},         {77, 79, 'N', "748"},
                          {80, 94, 'A', "SICREDI"}, {95, 102, 'N', AAAAMMDD(hoje)}, {103, 110, 'A', ""},
                          {111, 117, 'N', "27"},   {118, 389, 'A', ""},       {390, 394, 'A', "2.00"},
                          {395, 400, 'N', "1"}};
    auto detalhe = [&](const EventoRetorno& e) -> Registro {
        // No field here takes the title's key, even when the event has one, so whoever reads the
        // file has to find the title by the nosso número at 48-62 or by the document at 117-126.
        // The dates come in two forms: day first with a two digit year at 111 and 147, year first
        // with four digits for the credit at 329.
        return {{1, 1, 'N', "1"},          {2, 13, 'A', ""},             {14, 14, 'A', "A"},
                {15, 19, 'A', "00000"},    {20, 24, 'A', "00000"},       {25, 25, 'A', "2"},
                {26, 47, 'A', ""},         {48, 62, 'A', NnSicredi(c, e.nossoNumero, hoje)}, {63, 108, 'A', ""},
                {109, 110, 'N', e.ocorrencia}, {111, 116, 'N', D6(hoje)}, {117, 126, 'A', e.documento},
                {127, 146, 'A', Pago(e) ? "COMPE" : ""}, {147, 152, 'N', D6(e.vencimento)},
                {153, 165, 'N', Z(e.valor, 1)}, {166, 174, 'A', ""},     {175, 175, 'A', "A"},
                {176, 188, 'N', Z(e.tarifa, 1)}, {189, 201, 'N', "0"},   {202, 227, 'N', "0"},
                {228, 240, 'N', "0"},      {241, 253, 'N', Z(e.desconto, 1)}, {254, 266, 'N', Z(e.pago, 1)},
                {267, 279, 'N', Z(e.juros, 1)}, {280, 292, 'N', "0"},    {293, 294, 'A', ""},
                {295, 295, 'A', ""},       {296, 318, 'A', ""},          {319, 328, 'A', Pago(e) ? "H5" : ""},
                {329, 336, 'N', Pago(e) ? AAAAMMDD(hoje.addDays(1)) : "0"}, {337, 394, 'A', ""},
                {395, 400, 'N', "0"}};
    };
    auto trailer = [&](int seq) -> Registro {
        // This trailer has neither the count of events nor their total, unlike those of the other
        // 400 files.
        return {{1, 1, 'N', "9"}, {2, 2, 'N', "2"}, {3, 5, 'N', "748"}, {6, 10, 'N', c.cedente},
                {11, 394, 'A', ""}, {395, 400, 'N', Z(seq, 1)}};
    };
    return Arquivo400(header, eventos, detalhe, trailer);
}

} // namespace

// Returns one string per line, without line ends. An empty list of events still gives a complete
// file: four lines for the 240 layouts and two for the 400 ones. The std::logic_error of Escreve
// passes through to the caller, so data that does not fit stops here and no partial file is
// returned.
std::vector<std::string> RetornoDoBanco(BancoRetorno banco, const ContaRetorno& c,
                                        const std::vector<EventoRetorno>& eventos, const Date& hoje)
{
    using B = BancoRetorno;
    switch (banco) {
    case B::BancoDoBrasil240: {
        const Banco240 b{"001", "BANCO DO BRASIL S.A.", "083", "042", "0"};
        // Same split as in the 400 layout: "17-019" gives carteira "17" and variation "019", which
        // fill 2 and 3 positions in both headers.
        const auto sep = c.carteira.find('-');
        const std::string carteira = c.carteira.substr(0, sep), variacao = c.carteira.substr(sep + 1);
        Desvios240 d;
        // The five fields divide the 20 positions of 33-52 without a gap: 9 + 4 + 2 + 3 + 2. The
        // batch table below is the same division moved one position on.
        d.arquivo = {{33, 41, 'N', c.convenio}, {42, 45, 'N', "0014"}, {46, 47, 'N', carteira},
                     {48, 50, 'N', variacao},   {51, 52, 'A', ""}};
        d.lote = {{34, 42, 'N', c.convenio}, {43, 46, 'N', "0014"}, {47, 48, 'N', carteira},
                  {49, 51, 'N', variacao},   {52, 53, 'A', ""}};
        // The 17 digit nosso número goes to a text field of 20, so three blanks follow it.
        // Position 58 changes from the common "1" to "7".
        d.t = [](const ContaRetorno& c, const EventoRetorno& e, const Date&) -> Registro {
            return {{38, 57, 'A', NnBancoDoBrasil(c, e.nossoNumero)}, {58, 58, 'N', "7"}};
        };
        return Febraban(b, c, eventos, hoje, d);
    }
    case B::Santander240: {
        const Banco240 b{"033", "BANCO SANTANDER", "040", "040", ""};
        Desvios240 d;
        // The common segment U has zeros at 214-233; this turns them into blanks together with the
        // rest of the record. The headers and segment T need no changes, as their own builders are
        // passed below.
        d.u = {{211, 213, 'N', "0"}, {214, 240, 'A', ""}};
        return Arquivo240(b, c, eventos, hoje, d, HeaderArquivoSantander(b, c, hoje), HeaderLoteSantander(b, c, hoje),
                          SegmentoTSantander, SegmentoU);
    }
    case B::Caixa240: {
        const Banco240 b{"104", "CAIXA ECONOMICA FEDERAL", "101", "060", "0"};
        Desvios240 d;
        // The cedente takes the place of the account: 59-64 has the cedente, and zeros fill the
        // rest up to 72. It must have at most 6 digits. The agency and its check digit stay as in
        // the common header.
        d.arquivo = {{33, 52, 'N', "0"}, {59, 64, 'N', c.cedente}, {65, 71, 'N', "0"}, {72, 72, 'N', "0"},
                     {212, 215, 'A', ""}, {216, 240, 'A', ""}};
        // The cedente appears twice in the batch header, at 34-39 and in the account's place at
        // 60-65, with zeros filling what is left of both blocks.
        d.lote = {{12, 13, 'N', "00"}, {34, 39, 'N', c.cedente}, {40, 53, 'N', "0"}, {60, 65, 'N', c.cedente},
                  {66, 72, 'N', "0"}, {73, 73, 'N', "0"}};
        // The cedente replaces the account in the segment too, and the nosso número is "14"
        // followed by 15 digits, with the check digit computed over the 17 together. Position 58
        // is not listed, so it keeps the common value. The document is cut down to an 11 position
        // field, and a longer one throws.
        d.t = [](const ContaRetorno& c, const EventoRetorno& e, const Date&) -> Registro {
            const std::string nn = Z(e.nossoNumero, 15);
            return {{24, 29, 'N', c.cedente}, {30, 32, 'N', "0"}, {33, 35, 'N', "0"}, {36, 36, 'N', "0"},
                    {37, 38, 'A', ""},        {39, 39, 'N', "0"}, {40, 41, 'N', "14"}, {42, 56, 'N', nn},
                    {57, 57, 'N', boleto::DvNossoNumeroCaixa("14" + nn)}, {59, 69, 'A', e.documento},
                    {70, 73, 'A', ""}};
        };
        // The common trailer has zeros at 30-35; this bank's file has blanks there.
        d.trailerArquivo = {{30, 35, 'A', ""}};
        return Febraban(b, c, eventos, hoje, d);
    }
    case B::Bradesco240: {
        const Banco240 b{"237", "BRADESCO", "084", "042", "6250"};
        Desvios240 d;
        // The cedente fills the whole 20 position block as a number, with zeros on the left, in
        // this header and one position further on in the batch header.
        d.arquivo = {{33, 52, 'N', c.cedente}};
        d.lote = {{34, 53, 'N', c.cedente}};
        d.t = [](const ContaRetorno& c, const EventoRetorno& e, const Date&) -> Registro {
            // NnBradesco gives number and check digit in one string of 12: the first 11 go to a
            // numeric field and the twelfth to a text field of its own, which accepts a letter.
            const std::string nn = NnBradesco(c, e.nossoNumero);
            return {{38, 40, 'N', Z(c.carteira, 3)}, {41, 45, 'N', "0"}, {46, 56, 'N', nn.substr(0, 11)},
                    {57, 57, 'A', nn.substr(11)}};
        };
        return Febraban(b, c, eventos, hoje, d);
    }
    case B::Itau240: {
        const Banco240 b{"341", "BANCO ITAU SA", "040", "030", ""};
        // The empty Desvios240 has a null `t` and empty tables, so the Itaú builders' records go
        // out unchanged; just the trailers are the common ones.
        return Arquivo240(b, c, eventos, hoje, {}, HeaderArquivoItau(b, c, hoje), HeaderLoteItau(b, c, hoje),
                          SegmentoTItau, SegmentoUItau);
    }
    case B::Sicredi240: {
        const Banco240 b{"748", "SICREDI", "081", "040", "1600"};
        Desvios240 d;
        // Position 58 is blanked so that the agency's check digit is left out of the file header.
        // The batch header keeps it.
        d.arquivo = {{33, 52, 'A', ""}, {58, 58, 'A', ""}, {72, 72, 'A', ""}};
        d.lote = {{34, 53, 'A', ""}};
        // This is the one segment T change that uses the date, because the Sicredi nosso número
        // begins with the year. Its 9 characters are followed by blanks up to 57.
        d.t = [](const ContaRetorno& c, const EventoRetorno& e, const Date& hoje) -> Registro {
            return {{38, 57, 'A', NnSicredi(c, e.nossoNumero, hoje)}};
        };
        return Febraban(b, c, eventos, hoje, d);
    }
    case B::Sicoob240: {
        const Banco240 b{"756", "SICOOB", "081", "040", "0"};
        Desvios240 d;
        d.arquivo = {{33, 52, 'A', ""}, {53, 57, 'N', c.agencia}, {58, 58, 'A', c.agenciaDv}, {72, 72, 'A', "0"}};
        d.lote = {{34, 53, 'A', ""}, {54, 58, 'N', c.agencia}, {73, 73, 'A', ""}};
        d.t = [](const ContaRetorno& c, const EventoRetorno& e, const Date&) -> Registro {
            // The nosso número has 8 digits in a numeric field of 10, so it starts with two zeros.
            // The fields up to 57 must be listed as well, because replacing part of 38-57 removes
            // the whole common field.
            return {{38, 47, 'N', NnSicoob(c, e.nossoNumero)}, {48, 49, 'N', "01"}, {50, 51, 'N', "01"},
                    {52, 52, 'N', "4"},                        {53, 57, 'A', ""}};
        };
        return Febraban(b, c, eventos, hoje, d);
    }
    case B::Banrisul240: {
        const Banco240 b{"041", "BANRISUL", "040", "020", "0"};
        Desvios240 d;
        // The cedente has 13 numeric positions and blanks complete the block up to 52. The
        // agency's check digit is left out of this header, as for Sicredi.
        d.arquivo = {{33, 45, 'N', c.cedente}, {46, 52, 'A', ""}, {58, 58, 'A', ""}, {72, 72, 'A', ""}};
        d.lote = {{12, 13, 'N', "00"}, {34, 46, 'N', c.cedente}, {47, 53, 'A', ""}};
        d.t = [](const ContaRetorno&, const EventoRetorno& e, const Date&) -> Registro {
            // The check part is computed over the number padded to 8 digits and joined to it in a
            // field of 10, so it may have at most two digits. Zeros fill 48-57.
            const std::string nn = Z(e.nossoNumero, 8);
            return {{38, 47, 'N', nn + boleto::DvNossoNumeroBanrisul(nn)}, {48, 57, 'N', "0"}};
        };
        return Febraban(b, c, eventos, hoje, d);
    }
    case B::Bradesco400: return Bradesco400(c, eventos, hoje);
    case B::Itau400: return Itau400(c, eventos, hoje);
    case B::BancoDoBrasil400: return BancoDoBrasil400(c, eventos, hoje);
    case B::Santander400: return Santander400(c, eventos, hoje);
    case B::Sicredi400: return Sicredi400(c, eventos, hoje);
    }
    // Reached just by a value with no case above: the caller gets an empty list and no exception.
    return {};
}

} // namespace trandor::client::test
