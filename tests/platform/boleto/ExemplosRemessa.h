// Remittance files of one title each, as the banks' published layouts give
// them field by field (invented payee CNPJ 11222333000181, payer CPF
// 12345678909, due 15/01/2027, R$ 1.234,56, interest R$ 0,41 a day).
#pragma once
#include <string>
#include <vector>

namespace exemplos {

// Seven fixed-column records make up this file. Column 8 holds the record kind: 0 opens the file,
// 1 opens the batch, 3 marks the detail segments P, Q and R, 5 closes the batch and 9 closes the
// file. The trailers carry counts, so 000005 covers the batch (header, three segments, trailer)
// and 000007 the whole file; one more segment would raise both. Amounts have no decimal mark: R$
// 1.234,56 is written 000000000123456. Dates take eight digits, as in 15012027.
inline const std::vector<std::string> kBancoDoBrasil240 = {
    "00100000         211222333000181001234567001417019  0123430000000123455 TRANSPORTES EXEMPLO LTDA      BANCO DO BRASIL S.A.                    11712202610300000000108300000                                                                     ",
    "00100011R01  042 2011222333000181001234567001417019  0123430000000123455 TRANSPORTES EXEMPLO LTDA                                                                                      000000011712202600000000                                 ",
    "0010001300001P 010123430000000123455 12345670000000001   71122NF000123       1501202700000000012345600000 02N17122026116012027000000000000041000000000000000000000000000000000000000000000000000000TITULO-000123            3000000090000000000 ",
    "0010001300002Q 011000012345678909JOSE DA SILVA                           RUA DAS FLORES 100                      CENTRO         01001000SAO PAULO      SP0000000000000000                                        000                            ",
    "0010001300003R 01000000000000000000000000000000000000000000000000216012027000000000000200                                                                                                              0000000000000000 000000000000  0         ",
    "00100015         00000500000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000                                                                                                                             ",
    "00199999         000001000007000000                                                                                                                                                                                                             ",
};

// Three records, told apart by their first column: 0, 1 and 9. The last six columns number them
// from 000001 to 000003, so a record put in between renumbers those after it. Dates shrink to six
// digits (150127) and the title's amount to thirteen (0000000123456). Unlike the detail records of
// the other two three-record samples, this one has no payee CNPJ, and after the street it gives
// the postal code but no district, city or state.
inline const std::vector<std::string> kBradesco400 = {
    "01REMESSA01COBRANCA       00000000000001234567TRANSPORTES EXEMPLO LTDA      237BRADESCO       171226        MX0000001                                                                                                                                                                                                                                                                                     000001",
    "100000 000000000000 00090123400123456TITULO-000123            0002020000000000123900000000002N           0  01NF000123  15012700000001234560000000001N171226000000000000000410000000000000000000000000000000000000000000000100012345678909JOSE DA SILVA                           RUA DAS FLORES 100                                  01001000                                                            000002",
    "9                                                                                                                                                                                                                                                                                                                                                                                                         000003",
};

// The frame is again 0, 1 and 9, but the columns between differ, so a field offset from another
// bank's sample cannot be reused here. The detail opens with the payee's CNPJ, 11222333000181,
// right after the type digits 02. The payer's CPF is zero-filled on the left to fourteen digits,
// 00012345678909. The daily interest is in cents, 0000000000041 for R$ 0,41, and 160127 near the
// end is the day after the due date.
inline const std::vector<std::string> kItau400 = {
    "01REMESSA01COBRANCA       123400123451        TRANSPORTES EXEMPLO LTDA      341BANCO ITAU SA  171226                                                                                                                                                                                                                                                                                                      000001",
    "10211222333000181123400123451    0000TITULO-000123            123456780000000000000109                     I01NF000123  15012700000001234563410000001N171226051000000000000410000000000000000000000000000000000000000000000100012345678909JOSE DA SILVA                           RUA DAS FLORES 100                      CENTRO      01001000SAO PAULO      SP                                  16012700 000002",
    "9                                                                                                                                                                                                                                                                                                                                                                                                         000003",
};

// The detail record starts with 7 where the other two three-record samples have 1, so code that
// looks for 1 finds no title here. Runs of blanks are part of the record: fields are found by
// position, and one blank more or less shifts what follows it. The strings hold no line ending,
// which must be dealt with apart when a whole file is compared. The date 171226 is literal, so
// generated text can match only if it is made for that day.
inline const std::vector<std::string> kBancoDoBrasil400 = {
    "01REMESSA01COBRANCA       12343000123455000000TRANSPORTES EXEMPLO LTDA      001BANCODOBRASIL  1712260000001                      1234567                                                                                                                                                                                                                                                                  000001",
    "70211222333000181123430001234551234567TITULO-000123            123456700000000010000       0190000000     1701NF000123  15012700000001234560010000 01N171226000000000000000410000000000000000000000000000000000000000000000100012345678909JOSE DA SILVA                           RUA DAS FLORES 100                      CENTRO      01001000SAO PAULO      SP                                        00 000002",
    "9                                                                                                                                                                                                                                                                                                                                                                                                         000003",
};

} // namespace exemplos
