/*
 * Builds the column maps of the CNAB 240 and CNAB 400 remittance and return records, first the
 * common FEBRABAN 240 set, then the records particular to some banks. A map lists first column,
 * last column, type and content: a leading apostrophe marks fixed text, a plain name is a value
 * looked up by that name, and an empty string is a filler. Each public function builds its layout
 * on the first call and afterwards returns the same constant object. The Santander and Itaú 240
 * layouts start from the FEBRABAN one and copy or patch the records that differ little. Value
 * names are the contract with the code that supplies and reads them, so renaming one here means
 * renaming it there.
 */
#include "platform/boleto/CnabLayouts.h"

namespace trandor::boleto {

namespace {
// Short names keep the tables readable. By CNAB convention a numeric field is right-aligned and
// padded with zeros, an alphanumeric one left-aligned and padded with blanks. That makes the type
// matter for unnamed fillers too, since it separates a run of zeros from a run of blanks.
constexpr TipoCampo N = TipoCampo::N;
constexpr TipoCampo A = TipoCampo::A;

// Columns are 1-based and both ends are included, so {4, 7} is four characters wide. Each full
// table below runs from column 1 to the record length without gap or overlap; when a field is
// widened, its neighbour has to shrink by the same amount or all later columns shift.
LayoutRegistro R240(std::vector<Campo> campos) { return LayoutRegistro(240, std::move(campos)); }
LayoutRegistro R400(std::vector<Campo> campos) { return LayoutRegistro(400, std::move(campos)); }
} // namespace

// The base layout, which Santander240 and Itau240 call while building their own. It must not call
// either of them in turn: re-entering the initialisation of a function-local static is undefined
// behaviour.
const Layout240& Febraban240() {
    // The lambda runs once, at the first call, and C++ guarantees that concurrent first callers
    // wait for it. The object then lives until program exit, so the returned reference can be
    // kept.
    static const Layout240 l = [] {
        Layout240 r;
        // The file header belongs to lot 0000 and record type 0. The same "inscricao" value fills
        // 14 columns here and 15 in the lot header, so a 14-digit CNPJ fits exactly here and gains
        // one leading zero there.
        r.headerArquivo = R240({
            {1, 3, N, "banco"}, {4, 7, N, "'0000"}, {8, 8, N, "'0"}, {9, 17, A, ""},
            {18, 18, N, "tipo_inscricao"}, {19, 32, N, "inscricao"}, {33, 52, A, "convenio"},
            {53, 57, N, "agencia"}, {58, 58, A, "agencia_dv"}, {59, 70, N, "conta"}, {71, 71, A, "conta_dv"},
            {72, 72, A, "agconta_dv"}, {73, 102, A, "nome_empresa"}, {103, 132, A, "nome_banco"},
            {133, 142, A, ""}, {143, 143, N, "codigo_arquivo"}, {144, 151, N, "data_geracao"},
            {152, 157, N, "hora_geracao"}, {158, 163, N, "nsa"}, {164, 166, N, "versao_arquivo"},
            {167, 171, N, "densidade"}, {172, 191, A, ""}, {192, 211, A, ""}, {212, 240, A, ""},
        });
        // From the account data on, the lot header sits one column to the right of the file header
        // (agency at 54 instead of 53), because its "inscricao" is one digit wider. Copying column
        // numbers between the two records therefore goes wrong by one.
        r.headerLote = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'1"}, {9, 9, A, "operacao"}, {10, 11, N, "'01"},
            {12, 13, A, ""}, {14, 16, N, "versao_lote"}, {17, 17, A, ""}, {18, 18, N, "tipo_inscricao"},
            {19, 33, N, "inscricao"}, {34, 53, A, "convenio"}, {54, 58, N, "agencia"}, {59, 59, A, "agencia_dv"},
            {60, 71, N, "conta"}, {72, 72, A, "conta_dv"}, {73, 73, A, "agconta_dv"},
            {74, 103, A, "nome_empresa"}, {104, 143, A, "mensagem1"}, {144, 183, A, "mensagem2"},
            {184, 191, N, "numero_remessa"}, {192, 199, N, "data_geracao"}, {200, 207, N, "data_credito"},
            {208, 240, A, ""},
        });
        // Segment P carries the money and the dates of a title, segment Q the payer, and segment R
        // further discounts, the fine and messages. Amounts have 15 digits with two implied
        // decimals by CNAB convention: 150.00 is written 000000000015000. "registro_lote" numbers
        // the detail records inside the lot, so the segments of one title take consecutive
        // numbers.
        r.P = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'3"}, {9, 13, N, "registro_lote"}, {14, 14, A, "'P"},
            {15, 15, A, ""}, {16, 17, N, "movimento"}, {18, 22, N, "agencia"}, {23, 23, A, "agencia_dv"},
            {24, 35, N, "conta"}, {36, 36, A, "conta_dv"}, {37, 37, A, "agconta_dv"}, {38, 57, A, "nosso_numero"},
            {58, 58, N, "carteira_codigo"}, {59, 59, N, "'1"}, {60, 60, A, "'1"}, {61, 61, N, "emissao_boleto"},
            {62, 62, A, "distribuicao"}, {63, 77, A, "numero_documento"}, {78, 85, N, "vencimento"},
            {86, 100, N, "valor"}, {101, 105, N, ""}, {106, 106, A, ""}, {107, 108, N, "especie"},
            {109, 109, A, "aceite"}, {110, 117, N, "data_emissao"}, {118, 118, N, "juros_codigo"},
            {119, 126, N, "juros_data"}, {127, 141, N, "juros_valor"}, {142, 142, N, "desconto_codigo"},
            {143, 150, N, "desconto_data"}, {151, 165, N, "desconto_valor"}, {166, 180, N, "iof"},
            {181, 195, N, "abatimento"}, {196, 220, A, "seu_numero"}, {221, 221, N, "protesto_codigo"},
            {222, 223, N, "protesto_dias"}, {224, 224, N, "baixa_codigo"}, {225, 227, A, "baixa_dias"},
            {228, 229, N, "'09"}, {230, 239, N, ""}, {240, 240, A, "pagamento_parcial"},
        });
        // The postal code is split into five and three digits, so 01310100 goes out as 01310 and
        // 100. Both parts are numeric, which keeps the leading zero. The movement code is repeated
        // from segment P and has to agree with it for the same title.
        r.Q = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'3"}, {9, 13, N, "registro_lote"}, {14, 14, A, "'Q"},
            {15, 15, A, ""}, {16, 17, N, "movimento"}, {18, 18, N, "sacado_tipo"}, {19, 33, N, "sacado_inscricao"},
            {34, 73, A, "sacado_nome"}, {74, 113, A, "sacado_endereco"}, {114, 128, A, "sacado_bairro"},
            {129, 133, N, "sacado_cep5"}, {134, 136, N, "sacado_cep_sufixo"}, {137, 151, A, "sacado_cidade"},
            {152, 153, A, "sacado_uf"}, {154, 154, N, ""}, {155, 169, N, ""}, {170, 209, A, ""},
            {210, 212, N, ""}, {213, 232, A, ""}, {233, 240, A, ""},
        });
        // Holds the second and third discounts; the first one is in segment P. "multa_codigo" is
        // alphanumeric here but numeric in the Santander and Itaú versions of this segment, so a
        // missing code is padded differently.
        r.R = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'3"}, {9, 13, N, "registro_lote"}, {14, 14, A, "'R"},
            {15, 15, A, ""}, {16, 17, N, "movimento"}, {18, 18, N, "desconto2_codigo"},
            {19, 26, N, "desconto2_data"}, {27, 41, N, "desconto2_valor"}, {42, 42, N, "desconto3_codigo"},
            {43, 50, N, "desconto3_data"}, {51, 65, N, "desconto3_valor"}, {66, 66, A, "multa_codigo"},
            {67, 74, N, "multa_data"}, {75, 89, N, "multa_valor"}, {90, 99, A, ""}, {100, 139, A, "mensagem3"},
            {140, 179, A, "mensagem4"}, {180, 199, A, ""}, {200, 207, N, ""}, {208, 210, N, ""},
            {211, 215, N, ""}, {216, 216, A, ""}, {217, 228, N, ""}, {229, 229, A, ""}, {230, 230, A, ""},
            {231, 231, N, ""}, {232, 240, A, ""},
        });
        // By the FEBRABAN counting rule the lot total includes the lot's own header and trailer:
        // two titles with P, Q and R give 6 + 2 = 8. The remaining totals are numeric fillers.
        r.trailerLote = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'5"}, {9, 17, A, ""},
            {18, 23, N, "qtd_registros_lote"}, {24, 29, N, ""}, {30, 46, N, ""}, {47, 52, N, ""},
            {53, 69, N, ""}, {70, 75, N, ""}, {76, 92, N, ""}, {93, 98, N, ""}, {99, 115, N, ""},
            {116, 123, A, ""}, {124, 240, A, ""},
        });
        // Lot 9999 and type 9 close the file. The record total covers the whole file, so the lot
        // of 8 records from the example above gives 8 + 2 = 10 with the file header and this
        // trailer.
        r.trailerArquivo = R240({
            {1, 3, N, "banco"}, {4, 7, N, "'9999"}, {8, 8, N, "'9"}, {9, 17, A, ""},
            {18, 23, N, "qtd_lotes"}, {24, 29, N, "qtd_registros"}, {30, 35, N, ""}, {36, 240, A, ""},
        });
        // T and U describe lines received from the bank, so the record type and segment are named
        // values here and not fixed text as in P, Q and R: they are what tells one line from
        // another. T identifies the title and gives the occurrence code, its reasons and the fee.
        r.T = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "tipo_registro"}, {9, 13, N, "registro_lote"},
            {14, 14, A, "segmento"}, {15, 15, A, ""}, {16, 17, A, "ocorrencia"}, {18, 22, N, "agencia"},
            {23, 23, A, "agencia_dv"}, {24, 35, N, "conta"}, {36, 36, A, "conta_dv"}, {37, 37, A, "agconta_dv"},
            {38, 57, A, "nosso_numero"}, {58, 58, N, "carteira_codigo"}, {59, 73, A, "numero_documento"},
            {74, 81, N, "vencimento"}, {82, 96, N, "valor"}, {97, 99, N, "banco_cobrador"},
            {100, 104, N, "agencia_cobradora"}, {105, 105, A, ""}, {106, 130, A, "seu_numero"},
            {131, 132, N, "moeda"}, {133, 133, N, "sacado_tipo"}, {134, 148, N, "sacado_inscricao"},
            {149, 188, A, "sacado_nome"}, {189, 198, N, ""}, {199, 213, N, "tarifa"}, {214, 223, A, "motivos"},
            {224, 240, A, ""},
        });
        // U holds the amounts and dates of the occurrence but no "nosso_numero" or any other title
        // identifier. It makes sense only together with the T record that precedes it, so a reader
        // has to keep that T until its U has been handled. There is no separate field for a fine.
        r.U = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "tipo_registro"}, {9, 13, N, "registro_lote"},
            {14, 14, A, "segmento"}, {15, 15, A, ""}, {16, 17, A, "ocorrencia"}, {18, 32, N, "juros"},
            {33, 47, N, "desconto"}, {48, 62, N, "abatimento"}, {63, 77, N, "iof"}, {78, 92, N, "valor_pago"},
            {93, 107, N, "valor_liquido"}, {108, 122, N, "outras_despesas"}, {123, 137, N, "outros_creditos"},
            {138, 145, N, "data_ocorrencia"}, {146, 153, N, "data_credito"}, {154, 157, A, ""},
            {158, 165, A, ""}, {166, 180, N, ""}, {181, 210, A, ""}, {211, 213, N, ""}, {214, 233, N, ""},
            {234, 240, A, ""},
        });
        return r;
    }();
    return l;
}

// DeclaracaoBanco keeps a 400 layout as a bare pointer, which works because this reference is to a
// static object. Returning a temporary or a local here would leave that pointer dangling.
const Layout400& Bradesco400() {
    static const Layout400 l = [] {
        Layout400 r;
        // Fixed text need not fill its field: REMESSA takes exactly the 7 columns 3-9, while
        // BRADESCO uses 8 of the 15 columns 80-94. Names ending in 6 are six-digit dates, kept
        // apart from the eight-digit ones of the 240 records so that one set of values can hold
        // both forms.
        r.header = R400({
            {1, 1, N, "'0"}, {2, 2, N, "'1"}, {3, 9, A, "'REMESSA"}, {10, 11, N, "'01"}, {12, 26, A, "'COBRANCA"},
            {27, 46, N, "codigo_cedente"}, {47, 76, A, "nome_empresa"}, {77, 79, N, "'237"},
            {80, 94, A, "'BRADESCO"}, {95, 100, N, "data_geracao6"}, {101, 108, A, ""}, {109, 110, A, "'MX"},
            {111, 117, N, "numero_remessa"}, {118, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        // The number takes columns 71-81 and its check digit has column 82 to itself. The payer's
        // location is given only by the address line and the postal code, as there are no fields
        // for district, city or state. "mengagem1" has just 12 columns here against 40 in the
        // FEBRABAN lot header, so a text written for that record may not fit.
        r.detalhe = R400({
            {1, 1, N, "'1"}, {2, 6, N, ""}, {7, 7, A, ""}, {8, 12, N, ""}, {13, 19, N, ""}, {20, 20, A, ""},
            {21, 37, A, "identificacao_empresa"}, {38, 62, A, "seu_numero"}, {63, 65, N, ""},
            {66, 66, N, "multa_codigo"}, {67, 70, N, "multa_percentual"}, {71, 81, N, "nosso_numero"},
            {82, 82, A, "nn_dv"}, {83, 92, N, ""}, {93, 93, N, "emissao_boleto"}, {94, 94, A, "'N"},
            {95, 104, A, ""}, {105, 105, A, ""}, {106, 106, N, ""}, {107, 108, A, ""}, {109, 110, N, "movimento"},
            {111, 120, A, "numero_documento"}, {121, 126, N, "vencimento6"}, {127, 139, N, "valor"},
            {140, 142, N, ""}, {143, 147, N, ""}, {148, 149, N, "especie"}, {150, 150, A, "'N"},
            {151, 156, N, "data_emissao6"}, {157, 158, N, "instrucao1"}, {159, 160, N, "instrucao2"},
            {161, 173, N, "juros_valor"}, {174, 179, N, "desconto_data6"}, {180, 192, N, "desconto_valor"},
            {193, 205, N, "iof"}, {206, 218, N, "abatimento"}, {219, 220, N, "sacado_tipo2"},
            {221, 234, N, "sacado_inscricao"}, {235, 274, A, "sacado_nome"}, {275, 314, A, "sacado_endereco"},
            {315, 326, A, "mensagem1"}, {327, 331, N, "sacado_cep5"}, {332, 334, N, "sacado_cep_sufixo"},
            {335, 394, A, "mensagem2"}, {395, 400, N, "sequencial"},
        });
        r.trailer = R400({{1, 1, N, "'9"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        // The credit date in columns 380-385 uses the same name as the one in each return detail.
        // Values read from the header and from a title have to be kept apart, or one date hides
        // the other.
        r.retHeader = R400({
            {1, 1, N, "tipo_registro"}, {2, 2, N, "codigo_arquivo"}, {3, 9, A, "literal"}, {10, 11, N, ""},
            {12, 26, A, ""}, {27, 46, N, "codigo_cedente"}, {47, 76, A, "nome_empresa"}, {77, 79, N, "banco"},
            {80, 94, A, ""}, {95, 100, N, "data_geracao6"}, {101, 108, N, ""}, {109, 113, N, ""},
            {114, 379, A, ""}, {380, 385, N, "data_credito6"}, {386, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        // Here "nosso_numero" spans columns 71-82, the 11 digits and the check digit that the
        // remittance writes as two fields. It is alphanumeric because the last character need not
        // be a digit. Code that extracts the sequence has to drop that character first.
        r.retDetalhe = R400({
            {1, 1, N, "tipo_registro"}, {2, 3, N, ""}, {4, 17, N, "inscricao"}, {18, 20, N, ""},
            {21, 37, A, "identificacao_empresa"}, {38, 62, A, "seu_numero"}, {63, 70, N, ""},
            {71, 82, A, "nosso_numero"}, {83, 92, N, ""}, {93, 104, A, ""}, {105, 105, A, ""}, {106, 107, N, ""},
            {108, 108, N, "carteira_codigo"}, {109, 110, A, "ocorrencia"}, {111, 116, N, "data_ocorrencia6"},
            {117, 126, A, "numero_documento"}, {127, 146, A, ""}, {147, 152, N, "vencimento6"},
            {153, 165, N, "valor"}, {166, 168, N, ""}, {169, 173, N, ""}, {174, 175, A, ""},
            {176, 188, N, "tarifa"}, {189, 201, N, "outras_despesas"}, {202, 214, N, ""}, {215, 227, N, "iof"},
            {228, 240, N, "abatimento"}, {241, 253, N, "desconto"}, {254, 266, N, "valor_pago"},
            {267, 279, N, "juros"}, {280, 292, N, "outros_creditos"}, {293, 294, A, ""}, {295, 295, A, ""},
            {296, 301, N, "data_credito6"}, {302, 304, N, ""}, {305, 314, A, ""}, {315, 318, N, ""},
            {319, 328, A, "motivos"}, {329, 368, A, ""}, {369, 370, N, ""}, {371, 380, A, ""}, {381, 394, A, ""},
            {395, 400, N, "sequencial"},
        });
        r.retTrailer = R400({{1, 1, N, "tipo_registro"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        return r;
    }();
    return l;
}

// Itaú's 400 records identify the account by a four-digit agency, a five-digit account and one
// check digit, "dac_agencia_conta", that covers both. There are no separate agency and account
// digits as in the Banco do Brasil records.
const Layout400& Itau400() {
    static const Layout400 l = [] {
        Layout400 r;
        r.header = R400({
            {1, 1, N, "'0"}, {2, 2, N, "'1"}, {3, 9, A, "'REMESSA"}, {10, 11, N, "'01"}, {12, 26, A, "'COBRANCA"},
            {27, 30, N, "agencia"}, {31, 32, N, ""}, {33, 37, N, "conta"}, {38, 38, N, "dac_agencia_conta"},
            {39, 46, A, ""}, {47, 76, A, "nome_empresa"}, {77, 79, N, "'341"}, {80, 94, A, "'BANCO ITAU SA"},
            {95, 100, N, "data_geracao6"}, {101, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        // "especie" and both instruction codes are alphanumeric here and numeric in the Bradesco,
        // Banco do Brasil and Santander details, so a one-digit code is not padded with a zero.
        // Supply it at full width, "01" and not "1". No field of this record carries a fine;
        // interest has an amount and, in columns 386-391, a start date.
        r.detalhe = R400({
            {1, 1, N, "'1"}, {2, 3, N, "tipo_inscricao2"}, {4, 17, N, "inscricao"}, {18, 21, N, "agencia"},
            {22, 23, N, ""}, {24, 28, N, "conta"}, {29, 29, N, "dac_agencia_conta"}, {30, 33, A, ""},
            {34, 37, N, ""}, {38, 62, A, "seu_numero"}, {63, 70, N, "nosso_numero"}, {71, 83, N, ""},
            {84, 86, N, "carteira"}, {87, 107, A, ""}, {108, 108, A, "carteira_codigo"},
            {109, 110, N, "movimento"}, {111, 120, A, "numero_documento"}, {121, 126, N, "vencimento6"},
            {127, 139, N, "valor"}, {140, 142, N, "'341"}, {143, 147, N, ""}, {148, 149, A, "especie"},
            {150, 150, A, "aceite"}, {151, 156, N, "data_emissao6"}, {157, 158, A, "instrucao1"},
            {159, 160, A, "instrucao2"}, {161, 173, N, "juros_valor"}, {174, 179, N, "desconto_data6"},
            {180, 192, N, "desconto_valor"}, {193, 205, N, "iof"}, {206, 218, N, "abatimento"},
            {219, 220, N, "sacado_tipo2"}, {221, 234, N, "sacado_inscricao"}, {235, 264, A, "sacado_nome"},
            {265, 274, A, ""}, {275, 314, A, "sacado_endereco"}, {315, 326, A, "sacado_bairro"},
            {327, 334, N, "sacado_cep"}, {335, 349, A, "sacado_cidade"}, {350, 351, A, "sacado_uf"},
            {352, 381, A, ""}, {382, 385, A, ""}, {386, 391, N, "juros_data6"}, {392, 393, N, ""},
            {394, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        r.trailer = R400({{1, 1, N, "'9"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        r.retHeader = R400({
            {1, 1, N, "tipo_registro"}, {2, 2, N, "codigo_arquivo"}, {3, 9, A, "literal"}, {10, 11, N, ""},
            {12, 26, A, ""}, {27, 30, N, "agencia"}, {31, 32, N, ""}, {33, 37, N, "conta"}, {38, 38, N, ""},
            {39, 46, A, ""}, {47, 76, A, "nome_empresa"}, {77, 79, N, "banco"}, {80, 94, A, ""},
            {95, 100, N, "data_geracao6"}, {101, 105, N, ""}, {106, 108, A, ""}, {109, 113, N, ""},
            {114, 119, N, "data_credito6"}, {120, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        // The return does not mirror the remittance: the portfolio is in columns 83-85 instead of
        // 84-86, and the check digit of the number arrives separately in column 94. The credit
        // date is alphanumeric, so it can be blank when nothing was credited and has to be tested
        // before it is turned into a date.
        r.retDetalhe = R400({
            {1, 1, N, "tipo_registro"}, {2, 3, N, ""}, {4, 17, N, "inscricao"}, {18, 21, N, "agencia"},
            {22, 23, N, ""}, {24, 28, N, "conta"}, {29, 29, N, ""}, {30, 37, A, ""}, {38, 62, A, "seu_numero"},
            {63, 70, N, "nosso_numero"}, {71, 82, A, ""}, {83, 85, N, "carteira"}, {86, 93, N, ""},
            {94, 94, N, "nn_dv"}, {95, 107, A, ""}, {108, 108, A, "carteira_codigo"}, {109, 110, A, "ocorrencia"},
            {111, 116, N, "data_ocorrencia6"}, {117, 126, A, "numero_documento"}, {127, 134, N, ""},
            {135, 146, A, ""}, {147, 152, N, "vencimento6"}, {153, 165, N, "valor"}, {166, 168, N, ""},
            {169, 172, N, ""}, {173, 173, N, ""}, {174, 175, N, ""}, {176, 188, N, "tarifa"}, {189, 214, A, ""},
            {215, 227, N, "iof"}, {228, 240, N, "abatimento"}, {241, 253, N, "desconto"},
            {254, 266, N, "valor_pago"}, {267, 279, N, "juros"}, {280, 292, N, "outros_creditos"},
            {293, 293, A, ""}, {294, 295, A, ""}, {296, 301, A, "data_credito6"}, {302, 305, N, ""},
            {306, 311, A, ""}, {312, 324, N, ""}, {325, 354, A, "sacado_nome"}, {355, 377, A, ""},
            {378, 385, A, "motivos"}, {386, 392, A, ""}, {393, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        r.retTrailer = R400({{1, 1, N, "tipo_registro"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        return r;
    }();
    return l;
}

// The one 400 layout here that fills the extra "multa" record, because its detail has no columns
// for a fine.
const Layout400& BancoDoBrasil400() {
    static const Layout400 l = [] {
        Layout400 r;
        // Banco do Brasil marks its details with type 7, where the other 400 layouts here use type
        // 1. This character has to match the first column of the detail record below; if the two
        // differ, details can no longer be told by their type.
        r.tipoDetalhe = '7';
        // Bank number and name form a single alphanumeric field: 001BANCODOBRASIL takes 16 of the
        // 18 columns 77-94. There is thus no separate three-digit bank field as in the other 400
        // headers.
        r.header = R400({
            {1, 1, N, "'0"}, {2, 2, N, "'1"}, {3, 9, A, "'REMESSA"}, {10, 11, N, "'01"}, {12, 19, A, "'COBRANCA"},
            {20, 26, A, ""}, {27, 30, N, "agencia"}, {31, 31, A, "agencia_dv"}, {32, 39, N, "conta"},
            {40, 40, A, "conta_dv"}, {41, 46, N, "'000000"}, {47, 76, A, "nome_empresa"},
            {77, 94, A, "'001BANCODOBRASIL"}, {95, 100, N, "data_geracao6"}, {101, 107, N, "numero_remessa"},
            {108, 129, A, ""}, {130, 136, N, "convenio7"}, {137, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        // "nosso_numero" takes 17 digits and has no check digit field beside it. The agreement
        // number uses the name "convenio7" for its seven columns, apart from the 20-column
        // "convenio" of the 240 headers, so the two can hold differently formatted values.
        r.detalhe = R400({
            {1, 1, N, "'7"}, {2, 3, N, "tipo_inscricao2"}, {4, 17, N, "inscricao"}, {18, 21, N, "agencia"},
            {22, 22, A, "agencia_dv"}, {23, 30, N, "conta"}, {31, 31, A, "conta_dv"}, {32, 38, N, "convenio7"},
            {39, 63, A, "seu_numero"}, {64, 80, N, "nosso_numero"}, {81, 82, N, "'00"}, {83, 84, N, "'00"},
            {85, 87, A, ""}, {88, 88, A, ""}, {89, 91, A, ""}, {92, 94, N, "variacao"}, {95, 95, N, "'0"},
            {96, 101, N, "'000000"}, {102, 106, A, ""}, {107, 108, N, "carteira"}, {109, 110, N, "movimento"},
            {111, 120, A, "numero_documento"}, {121, 126, N, "vencimento6"}, {127, 139, N, "valor"},
            {140, 142, N, "'001"}, {143, 146, N, "'0000"}, {147, 147, A, ""}, {148, 149, N, "especie"},
            {150, 150, A, "aceite"}, {151, 156, N, "data_emissao6"}, {157, 158, N, "instrucao1"},
            {159, 160, N, "instrucao2"}, {161, 173, N, "juros_valor"}, {174, 179, N, "desconto_data6"},
            {180, 192, N, "desconto_valor"}, {193, 205, N, "iof"}, {206, 218, N, "abatimento"},
            {219, 220, N, "sacado_tipo2"}, {221, 234, N, "sacado_inscricao"}, {235, 271, A, "sacado_nome"},
            {272, 274, A, ""}, {275, 314, A, "sacado_endereco"}, {315, 326, A, "sacado_bairro"},
            {327, 334, N, "sacado_cep"}, {335, 349, A, "sacado_cidade"}, {350, 351, A, "sacado_uf"},
            {352, 391, A, "mensagem1"}, {392, 393, N, "protesto_dias"}, {394, 394, A, ""},
            {395, 400, N, "sequencial"},
        });
        // An extra line of type 5 that carries the fine of a title. It has its own "sequencial",
        // so it counts in the numbering: with the header as 1 and a detail as 2, this line is 3
        // and the next detail 4. It names no title, so it has to follow directly the detail it
        // belongs to.
        r.multa = R400({
            {1, 1, N, "'5"}, {2, 3, A, "'99"}, {4, 4, N, "multa_codigo"}, {5, 10, N, "multa_data6"},
            {11, 22, N, "multa_valor"}, {23, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        r.trailer = R400({{1, 1, N, "'9"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        // The agreement number comes back in columns 150-156, while the remittance header writes
        // it in 130-136, and under the name "convenio" instead of "convenio7".
        r.retHeader = R400({
            {1, 1, N, "tipo_registro"}, {2, 2, N, "codigo_arquivo"}, {3, 9, A, "literal"}, {10, 11, N, ""},
            {12, 19, A, ""}, {20, 26, A, ""}, {27, 30, N, "agencia"}, {31, 31, A, ""}, {32, 39, N, "conta"},
            {40, 40, A, ""}, {41, 46, N, ""}, {47, 76, A, "nome_empresa"}, {77, 94, A, ""},
            {95, 100, N, "data_geracao6"}, {101, 107, N, ""}, {108, 149, A, ""}, {150, 156, N, "convenio"},
            {157, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        // Columns 176-188, one fee field in the other 400 returns, are split here into a six-digit
        // credit date and a seven-digit fee. Reading this line with another bank's map would turn
        // the date into part of an amount. "motivos" has only two columns, 87-88.
        r.retDetalhe = R400({
            {1, 1, N, "tipo_registro"}, {2, 3, N, ""}, {4, 17, N, ""}, {18, 21, N, "agencia"}, {22, 22, A, ""},
            {23, 30, N, "conta"}, {31, 31, A, ""}, {32, 38, N, "convenio"}, {39, 63, A, "seu_numero"},
            {64, 80, N, "nosso_numero"}, {81, 81, N, ""}, {82, 82, N, ""}, {83, 86, N, ""},
            {87, 88, A, "motivos"}, {89, 91, A, ""}, {92, 94, N, ""}, {95, 95, N, ""}, {96, 100, N, ""},
            {101, 105, N, ""}, {106, 106, A, ""}, {107, 108, N, "carteira"}, {109, 110, A, "ocorrencia"},
            {111, 116, N, "data_ocorrencia6"}, {117, 126, A, "numero_documento"}, {127, 146, A, ""},
            {147, 152, N, "vencimento6"}, {153, 165, N, "valor"}, {166, 168, N, ""}, {169, 172, N, ""},
            {173, 173, A, ""}, {174, 175, N, ""}, {176, 181, N, "data_credito6"}, {182, 188, N, "tarifa"},
            {189, 201, N, "outras_despesas"}, {202, 214, N, ""}, {215, 227, N, "iof"},
            {228, 240, N, "abatimento"}, {241, 253, N, "desconto"}, {254, 266, N, "valor_pago"},
            {267, 279, N, "juros"}, {280, 292, N, "outros_creditos"}, {293, 305, N, ""}, {306, 318, N, ""},
            {319, 319, N, ""}, {320, 320, N, ""}, {321, 332, N, ""}, {333, 333, A, ""}, {334, 342, N, ""},
            {343, 349, N, ""}, {350, 358, N, ""}, {359, 365, N, ""}, {366, 374, N, ""}, {375, 381, N, ""},
            {382, 390, N, ""}, {391, 391, N, ""}, {392, 392, A, ""}, {393, 394, N, ""},
            {395, 400, N, "sequencial"},
        });
        r.retTrailer = R400({{1, 1, N, "tipo_registro"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        return r;
    }();
    return l;
}

// Santander moves many fields away from the FEBRABAN columns, so most records are written out in
// full and only the near-identical ones are patched.
const Layout240& Santander240() {
    static const Layout240 l = [] {
        // Calling the base first makes sure it is complete before anything is copied from it. It
        // is constant, so the changes below end up in this layout alone.
        const Layout240& f = Febraban240();
        Layout240 r;
        // The company is identified by "codigo_transmissao" instead of agreement, agency and
        // account. The field has 15 digits here and 20 in the 400 records of the same bank, so the
        // value must fit the narrower one when both share it.
        r.headerArquivo = R240({
            {1, 3, N, "banco"}, {4, 7, N, "'0000"}, {8, 8, N, "'0"}, {9, 16, A, ""}, {17, 17, N, "tipo_inscricao"},
            {18, 32, N, "inscricao"}, {33, 47, N, "codigo_transmissao"}, {48, 72, A, ""},
            {73, 102, A, "nome_empresa"}, {103, 132, A, "nome_banco"}, {133, 142, A, ""},
            {143, 143, N, "codigo_arquivo"}, {144, 151, N, "data_geracao"}, {152, 157, A, ""},
            {158, 163, N, "nsa"}, {164, 166, N, "versao_arquivo"}, {167, 240, A, ""},
        });
        r.headerLote = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'1"}, {9, 9, A, "operacao"}, {10, 11, N, "'01"},
            {12, 13, A, ""}, {14, 16, N, "versao_lote"}, {17, 17, A, ""}, {18, 18, N, "tipo_inscricao"},
            {19, 33, N, "inscricao"}, {34, 53, A, ""}, {54, 68, N, "codigo_transmissao"}, {69, 73, A, ""},
            {74, 103, A, "nome_empresa"}, {104, 143, A, "mensagem1"}, {144, 183, A, "mensagem2"},
            {184, 191, N, "numero_remessa"}, {192, 199, N, "data_geracao"}, {200, 240, A, ""},
        });
        // Account and digit appear twice, in columns 23-32 and 33-42, and both pairs take the same
        // values. Protest and write-off are fixed text in columns 221-225, so values supplied as
        // "protesto_codigo" or "baixa_codigo" have no effect on this segment.
        r.P = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'3"}, {9, 13, N, "registro_lote"}, {14, 14, A, "'P"},
            {15, 15, A, ""}, {16, 17, N, "movimento"}, {18, 21, N, "agencia"}, {22, 22, N, "agencia_dv"},
            {23, 31, N, "conta"}, {32, 32, N, "conta_dv"}, {33, 41, N, "conta"}, {42, 42, N, "conta_dv"},
            {43, 44, A, ""}, {45, 57, N, "nosso_numero"}, {58, 58, A, "carteira_codigo"}, {59, 59, N, "'1"},
            {60, 60, N, "'1"}, {61, 61, A, ""}, {62, 62, A, ""}, {63, 77, A, "numero_documento"},
            {78, 85, N, "vencimento"}, {86, 100, N, "valor"}, {101, 104, N, ""}, {105, 105, N, ""},
            {106, 106, A, ""}, {107, 108, N, "especie"}, {109, 109, A, "aceite"}, {110, 117, N, "data_emissao"},
            {118, 118, N, "juros_codigo"}, {119, 126, N, "juros_data"}, {127, 141, N, "juros_valor"},
            {142, 142, N, "desconto_codigo"}, {143, 150, N, "desconto_data"}, {151, 165, N, "desconto_valor"},
            {166, 180, N, "iof"}, {181, 195, N, "abatimento"}, {196, 220, A, "seu_numero"},
            {221, 221, N, "'0"}, {222, 223, N, ""}, {224, 224, N, "'2"}, {225, 225, N, "'0"}, {226, 227, N, ""},
            {228, 229, N, "'00"}, {230, 240, A, ""},
        });
        // Replacement fields take over the base columns they cover, and a group has to begin and
        // end where base fields do. Here 213-240, two fields in the base, becomes four, and the
        // record still adds up to 240 columns.
        r.Q = f.Q.Substitui({{210, 212, N, ""}, {213, 215, N, ""}, {216, 218, N, ""}, {219, 221, N, ""},
                             {222, 240, A, ""}});
        // Columns 42-65 held the code, date and amount of the third discount; one blank filler
        // replaces all three, so this bank receives at most two discounts. The messages in 100-179
        // stay as in the base.
        r.R = f.R.Substitui({{42, 65, A, ""}, {66, 66, N, "multa_codigo"}, {180, 240, A, ""}});
        r.trailerLote = R240({{1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'5"}, {9, 17, A, ""},
                              {18, 23, N, "qtd_registros_lote"}, {24, 240, A, ""}});
        r.trailerArquivo = f.trailerArquivo.Substitui({{30, 240, A, ""}});
        // The shorter agency and account pull most later fields to the left: the amount is at
        // 78-92 instead of 82-96 and the occurrence reasons at 209-218 instead of 214-223. With
        // the base map the amounts would be read four columns off.
        r.T = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "tipo_registro"}, {9, 13, N, "registro_lote"},
            {14, 14, A, "segmento"}, {15, 15, A, ""}, {16, 17, A, "ocorrencia"}, {18, 21, N, "agencia"},
            {22, 22, N, ""}, {23, 31, N, "conta"}, {32, 32, N, ""}, {33, 40, A, ""}, {41, 53, N, "nosso_numero"},
            {54, 54, A, "carteira_codigo"}, {55, 69, A, "numero_documento"}, {70, 77, N, "vencimento"},
            {78, 92, N, "valor"}, {93, 95, N, ""}, {96, 99, N, ""}, {100, 100, N, ""}, {101, 125, A, "seu_numero"},
            {126, 127, N, ""}, {128, 128, N, "sacado_tipo"}, {129, 143, N, "sacado_inscricao"},
            {144, 183, A, "sacado_nome"}, {184, 193, A, ""}, {194, 208, N, "tarifa"}, {209, 218, A, "motivos"},
            {219, 240, A, ""},
        });
        r.U = f.U.Substitui({{211, 213, N, ""}, {214, 240, A, ""}});
        return r;
    }();
    return l;
}

// Itaú mostly keeps the FEBRABAN column blocks but fills them differently, with shorter account
// numbers and a single check digit for agency and account.
const Layout240& Itau240() {
    static const Layout240 l = [] {
        const Layout240& f = Febraban240();
        Layout240 r;
        // The five-column agency block 53-57 becomes a fixed 0 plus four digits, and the
        // twelve-column account block 59-70 becomes seven zeros plus five digits. Agency 123 and
        // account 4567 thus give 00123 and 000000004567, the same digits the base map would write.
        r.headerArquivo = R240({
            {1, 3, N, "banco"}, {4, 7, N, "'0000"}, {8, 8, N, "'0"}, {9, 17, A, ""}, {18, 18, N, "tipo_inscricao"},
            {19, 32, N, "inscricao"}, {33, 52, A, ""}, {53, 53, N, "'0"}, {54, 57, N, "agencia"}, {58, 58, A, ""},
            {59, 65, N, ""}, {66, 70, N, "conta"}, {71, 71, A, ""}, {72, 72, N, "dac_agencia_conta"},
            {73, 102, A, "nome_empresa"}, {103, 132, A, "nome_banco"}, {133, 142, A, ""},
            {143, 143, N, "codigo_arquivo"}, {144, 151, N, "data_geracao"}, {152, 157, N, "hora_geracao"},
            {158, 163, N, "nsa"}, {164, 166, N, "versao_arquivo"}, {167, 171, N, ""}, {172, 225, A, ""},
            {226, 228, N, ""}, {229, 240, A, ""},
        });
        r.headerLote = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'1"}, {9, 9, A, "operacao"}, {10, 11, N, "'01"},
            {12, 13, N, "'00"}, {14, 16, N, "versao_lote"}, {17, 17, A, ""}, {18, 18, N, "tipo_inscricao"},
            {19, 33, N, "inscricao"}, {34, 53, A, ""}, {54, 54, N, "'0"}, {55, 58, N, "agencia"}, {59, 59, A, ""},
            {60, 66, N, ""}, {67, 71, N, "conta"}, {72, 72, A, ""}, {73, 73, N, "dac_agencia_conta"},
            {74, 103, A, "nome_empresa"}, {104, 183, A, ""}, {184, 191, N, "numero_remessa"},
            {192, 199, N, "data_geracao"}, {200, 207, N, ""}, {208, 240, A, ""},
        });
        // The 20 columns of "nosso_numero" are divided into portfolio (3), number (8), check digit
        // (1) and 8 blanks, so the name stands for the bare number here. The interest and discount
        // codes are a fixed 0 while their dates and amounts still come from the title. The
        // document number has 10 columns, not 15.
        r.P = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'3"}, {9, 13, N, "registro_lote"}, {14, 14, A, "'P"},
            {15, 15, A, ""}, {16, 17, N, "movimento"}, {18, 18, N, "'0"}, {19, 22, N, "agencia"}, {23, 23, A, ""},
            {24, 30, N, ""}, {31, 35, N, "conta"}, {36, 36, A, ""}, {37, 37, N, "dac_agencia_conta"},
            {38, 40, N, "carteira"}, {41, 48, N, "nosso_numero"}, {49, 49, N, "nn_dv"}, {50, 57, A, ""},
            {58, 62, N, ""}, {63, 72, A, "numero_documento"}, {73, 77, A, ""}, {78, 85, N, "vencimento"},
            {86, 100, N, "valor"}, {101, 105, N, ""}, {106, 106, N, ""}, {107, 108, N, "especie"},
            {109, 109, A, "aceite"}, {110, 117, N, "data_emissao"}, {118, 118, N, "'0"}, {119, 126, N, "juros_data"},
            {127, 141, N, "juros_valor"}, {142, 142, N, "'0"}, {143, 150, N, "desconto_data"},
            {151, 165, N, "desconto_valor"}, {166, 180, N, "iof"}, {181, 195, N, "abatimento"},
            {196, 220, A, "seu_numero"}, {221, 221, N, "'0"}, {222, 223, N, ""}, {224, 224, N, "'0"},
            {225, 226, N, ""}, {227, 239, N, ""}, {240, 240, A, ""},
        });
        // The payer's name is cut from 40 to 30 columns and the freed ten become blanks, so the
        // address still starts at column 74.
        r.Q = f.Q.Substitui({{34, 63, A, "sacado_nome"}, {64, 73, A, ""}, {170, 199, A, ""}, {200, 209, A, ""},
                             {210, 212, N, ""}, {213, 240, A, ""}});
        // Both discount codes are fixed at 0, and columns 140-199 are blank, which leaves
        // "mensagem3" as the only message; a "mensagem4" value is not written for this bank.
        r.R = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "'3"}, {9, 13, N, "registro_lote"}, {14, 14, A, "'R"},
            {15, 15, A, ""}, {16, 17, N, "movimento"}, {18, 18, N, "'0"}, {19, 26, N, "desconto2_data"},
            {27, 41, N, "desconto2_valor"}, {42, 42, N, "'0"}, {43, 50, N, "desconto3_data"},
            {51, 65, N, "desconto3_valor"}, {66, 66, N, "multa_codigo"}, {67, 74, N, "multa_data"},
            {75, 89, N, "multa_valor"}, {90, 99, A, ""}, {100, 139, A, "mensagem3"}, {140, 199, A, ""},
            {200, 207, N, ""}, {208, 215, N, ""}, {216, 216, A, ""}, {217, 228, N, ""}, {229, 230, A, ""},
            {231, 231, N, ""}, {232, 240, A, ""},
        });
        // Plain copies: a later change to the FEBRABAN trailers, or to segment U below, reaches
        // Itaú as well, whereas the records written out in this function have to be changed here.
        r.trailerLote = f.trailerLote;
        r.trailerArquivo = f.trailerArquivo;
        // Portfolio, number and check digit come back as separate fields in columns 38-49,
        // matching the division in segment P. "motivos" has 8 columns instead of 10, so a reader
        // that cuts it into codes should go by the length of the field.
        r.T = R240({
            {1, 3, N, "banco"}, {4, 7, N, "lote"}, {8, 8, N, "tipo_registro"}, {9, 13, N, "registro_lote"},
            {14, 14, A, "segmento"}, {15, 15, A, ""}, {16, 17, A, "ocorrencia"}, {18, 18, N, ""},
            {19, 22, N, "agencia"}, {23, 30, N, ""}, {31, 35, N, "conta"}, {36, 36, N, ""}, {37, 37, N, ""},
            {38, 40, N, "carteira"}, {41, 48, N, "nosso_numero"}, {49, 49, N, "nn_dv"}, {50, 57, A, ""},
            {58, 58, N, ""}, {59, 68, A, "numero_documento"}, {69, 73, A, ""}, {74, 81, N, "vencimento"},
            {82, 96, N, "valor"}, {97, 99, N, ""}, {100, 104, N, ""}, {105, 105, N, ""}, {106, 130, A, "seu_numero"},
            {131, 132, N, ""}, {133, 133, N, "sacado_tipo"}, {134, 148, N, "sacado_inscricao"},
            {149, 178, A, "sacado_nome"}, {179, 188, A, ""}, {189, 198, N, ""}, {199, 213, N, "tarifa"},
            {214, 221, A, "motivos"}, {222, 223, A, ""}, {224, 240, A, ""},
        });
        r.U = f.U;
        return r;
    }();
    return l;
}

// "nosso_numero" has 8 digits in these records and 13 in Santander240. The same title therefore
// needs a value made for the layout in use, which is possible because
// DeclaracaoBanco::valoresTitulo receives the layout.
const Layout400& Santander400() {
    static const Layout400 l = [] {
        Layout400 r;
        r.header = R400({
            {1, 1, N, "'0"}, {2, 2, N, "'1"}, {3, 9, A, "'REMESSA"}, {10, 11, N, "'01"}, {12, 26, A, "'COBRANCA"},
            {27, 46, N, "codigo_transmissao"}, {47, 76, A, "nome_empresa"}, {77, 79, N, "'033"},
            {80, 94, A, "'SANTANDER"}, {95, 100, N, "data_geracao6"}, {101, 116, N, ""}, {117, 391, A, ""},
            {392, 394, N, "'000"}, {395, 400, N, "sequencial"},
        });
        // The fine is part of the detail: a code, a rate of four digits and a start date. With two
        // implied decimals a rate of 2% is written 0200. Unlike the Bradesco detail, this one also
        // has fields for district, city and state.
        r.detalhe = R400({
            {1, 1, N, "'1"}, {2, 3, N, "tipo_inscricao2"}, {4, 17, N, "inscricao"}, {18, 37, N, "codigo_transmissao"},
            {38, 62, A, "seu_numero"}, {63, 70, N, "nosso_numero"}, {71, 76, N, ""}, {77, 77, A, ""},
            {78, 78, N, "multa_codigo"}, {79, 82, N, "multa_percentual"}, {83, 84, N, "'00"}, {85, 97, N, ""},
            {98, 101, A, ""}, {102, 107, N, "multa_data6"}, {108, 108, N, "carteira_codigo"},
            {109, 110, N, "movimento"}, {111, 120, A, "numero_documento"}, {121, 126, N, "vencimento6"},
            {127, 139, N, "valor"}, {140, 142, N, "'033"}, {143, 147, N, ""}, {148, 149, N, "especie"},
            {150, 150, A, "aceite"}, {151, 156, N, "data_emissao6"}, {157, 158, N, "instrucao1"},
            {159, 160, N, "instrucao2"}, {161, 173, N, "juros_valor"}, {174, 179, N, "desconto_data6"},
            {180, 192, N, "desconto_valor"}, {193, 205, N, "iof"}, {206, 218, N, "abatimento"},
            {219, 220, N, "sacado_tipo2"}, {221, 234, N, "sacado_inscricao"}, {235, 274, A, "sacado_nome"},
            {275, 314, A, "sacado_endereco"}, {315, 326, A, "sacado_bairro"}, {327, 331, N, "sacado_cep5"},
            {332, 334, N, "sacado_cep_sufixo"}, {335, 349, A, "sacado_cidade"}, {350, 351, A, "sacado_uf"},
            {352, 381, A, ""}, {382, 382, A, ""}, {383, 383, A, ""}, {384, 385, N, ""}, {386, 391, A, ""},
            {392, 393, N, "protesto_dias"}, {394, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        // This trailer needs totals that the other 400 trailers here do not have: the number of
        // records and the sum of the titles, in 13 digits. The caller has to add them up while
        // writing the details. The filler 21-394 is numeric, so it is filled with zeros where the
        // others have blanks.
        r.trailer = R400({{1, 1, N, "'9"}, {2, 7, N, "qtd_registros"}, {8, 20, N, "valor_titulos"},
                          {21, 394, N, ""}, {395, 400, N, "sequencial"}});
        // Only type and sequence number are mapped, so neither the bank number nor the file date
        // can be checked from this record, as they can with the Bradesco and Itaú return headers.
        r.retHeader = R400({{1, 1, N, "tipo_registro"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        // "motivos" is in columns 137-145, ahead of the due date, and is nine wide, while Bradesco
        // and Itaú return it near the end of the line. The payer's name comes back as well, in 36
        // columns against the 40 sent.
        r.retDetalhe = R400({
            {1, 1, N, "tipo_registro"}, {2, 3, N, ""}, {4, 17, N, "inscricao"}, {18, 21, N, "agencia"},
            {22, 29, N, "conta"}, {30, 37, N, ""}, {38, 62, A, "seu_numero"}, {63, 70, N, "nosso_numero"},
            {71, 107, A, ""}, {108, 108, N, "carteira_codigo"}, {109, 110, A, "ocorrencia"},
            {111, 116, N, "data_ocorrencia6"}, {117, 126, A, "numero_documento"}, {127, 134, N, ""},
            {135, 136, N, ""}, {137, 145, A, "motivos"}, {146, 146, A, ""}, {147, 152, N, "vencimento6"},
            {153, 165, N, "valor"}, {166, 168, N, ""}, {169, 173, N, ""}, {174, 175, N, ""},
            {176, 188, N, "tarifa"}, {189, 201, N, "outras_despesas"}, {202, 214, N, ""}, {215, 227, N, "iof"},
            {228, 240, N, "abatimento"}, {241, 253, N, "desconto"}, {254, 266, N, "valor_pago"},
            {267, 279, N, "juros"}, {280, 292, N, "outros_creditos"}, {293, 293, A, ""}, {294, 294, A, ""},
            {295, 295, A, ""}, {296, 301, N, "data_credito6"}, {302, 337, A, "sacado_nome"}, {338, 338, A, ""},
            {339, 340, N, ""}, {341, 353, N, ""}, {354, 366, N, ""}, {367, 379, N, ""}, {380, 380, A, ""},
            {381, 391, A, ""}, {392, 394, N, ""}, {395, 400, N, "sequencial"},
        });
        r.retTrailer = R400({{1, 1, N, "tipo_registro"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        return r;
    }();
    return l;
}

const Layout400& Sicredi400() {
    static const Layout400 l = [] {
        Layout400 r;
        // Dates of generation are written year first with eight digits: 5 March 2024 is 20240305
        // here and 050324 in the "data_geracao6" of the other banks. The wider date also moves the
        // filler after it, which ends at column 110.
        r.header = R400({
            {1, 1, N, "'0"}, {2, 2, N, "'1"}, {3, 9, A, "'REMESSA"}, {10, 11, N, "'01"}, {12, 26, A, "'COBRANCA"},
            {27, 31, N, "codigo_cedente"}, {32, 45, N, "inscricao"}, {46, 76, A, ""}, {77, 79, N, "'748"},
            {80, 94, A, "'SICREDI"}, {95, 102, N, "data_geracao_aaaammdd"}, {103, 110, A, ""},
            {111, 117, N, "numero_remessa"}, {118, 390, A, ""}, {391, 394, A, "'2.00"},
            {395, 400, N, "sequencial"},
        });
        // There is no "seu_numero" in this detail or in its return, so a title can be matched only
        // by "nosso_numero" or "numero_documento". The payer type has one digit followed by a
        // fixed 0: type 1 gives 10 in columns 219-220, where "sacado_tipo2" of the other banks
        // gives 01.
        r.detalhe = R400({
            {1, 1, N, "'1"}, {2, 2, A, "'A"}, {3, 3, A, "'A"}, {4, 4, A, "'A"}, {5, 16, A, ""}, {17, 17, A, "'A"},
            {18, 18, A, "'A"}, {19, 19, A, "'A"}, {20, 47, A, ""}, {48, 56, A, "nosso_numero"}, {57, 62, A, ""},
            {63, 70, N, "data_geracao_aaaammdd"}, {71, 71, A, ""}, {72, 72, A, "'N"}, {73, 73, A, ""},
            {74, 74, A, "'B"}, {75, 76, N, ""}, {77, 78, N, ""}, {79, 82, A, ""}, {83, 92, N, ""},
            {93, 96, N, "multa_percentual"}, {97, 108, A, ""}, {109, 110, N, "movimento"},
            {111, 120, A, "numero_documento"}, {121, 126, N, "vencimento6"}, {127, 139, N, "valor"},
            {140, 148, A, ""}, {149, 149, A, "'A"}, {150, 150, A, "aceite"}, {151, 156, N, "data_emissao6"},
            {157, 158, N, "'00"}, {159, 160, N, ""}, {161, 173, N, "juros_valor"}, {174, 179, N, "desconto_data6"},
            {180, 192, N, "desconto_valor"}, {193, 205, N, ""}, {206, 218, N, "abatimento"},
            {219, 219, N, "sacado_tipo"}, {220, 220, N, "'0"}, {221, 234, N, "sacado_inscricao"},
            {235, 274, A, "sacado_nome"}, {275, 314, A, "sacado_endereco"}, {315, 319, A, "'00000"},
            {320, 325, N, ""}, {326, 326, A, ""}, {327, 334, N, "sacado_cep"}, {335, 339, N, ""},
            {340, 353, A, ""}, {354, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        // Besides type and sequence, this trailer repeats the bank number and the company code,
        // which must be the same value as in the header.
        r.trailer = R400({{1, 1, N, "'9"}, {2, 2, N, "'1"}, {3, 5, N, "'748"}, {6, 10, N, "codigo_cedente"},
                          {11, 394, A, ""}, {395, 400, N, "sequencial"}});
        r.retHeader = R400({{1, 1, N, "tipo_registro"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        // The number comes back in a 15-column alphanumeric field although 9 columns were sent, so
        // padding has to be removed before comparing. Columns 280-292 hold the fine, where the
        // other 400 returns have "outros_creditos". The credit date is at 329-336 with eight
        // digits, year first, and needs its own parsing.
        r.retDetalhe = R400({
            {1, 1, N, "tipo_registro"}, {2, 13, A, ""}, {14, 14, A, ""}, {15, 19, A, ""}, {20, 24, A, ""},
            {25, 25, A, ""}, {26, 47, A, ""}, {48, 62, A, "nosso_numero"}, {63, 108, A, ""},
            {109, 110, A, "ocorrencia"}, {111, 116, N, "data_ocorrencia6"}, {117, 126, A, "numero_documento"},
            {127, 146, A, ""}, {147, 152, N, "vencimento6"}, {153, 165, N, "valor"}, {166, 174, A, ""},
            {175, 175, A, ""}, {176, 188, N, "tarifa"}, {189, 201, N, "outras_despesas"}, {202, 227, N, ""},
            {228, 240, N, "abatimento"}, {241, 253, N, "desconto"}, {254, 266, N, "valor_pago"},
            {267, 279, N, "juros"}, {280, 292, N, "multa"}, {293, 294, A, ""}, {295, 295, A, ""},
            {296, 318, A, ""}, {319, 328, A, "motivos"}, {329, 336, N, "data_credito_aaaammdd"},
            {337, 394, A, ""}, {395, 400, N, "sequencial"},
        });
        r.retTrailer = R400({{1, 1, N, "tipo_registro"}, {2, 394, A, ""}, {395, 400, N, "sequencial"}});
        return r;
    }();
    return l;
}

} // namespace trandor::boleto
