/*
 * Builds the remittance file a company sends to its bank and reads the return file the bank sends
 * back, in CNAB 240 or 400. On the way out, file values and title values are gathered into
 * name-to-text maps, merged, and written through the record tables of the bank's declaration;
 * GerarRemessa then stores the lines on disk. On the way back, LeRetorno checks the header and the
 * line lengths, creates a title for each detail record and fills it from the parsed fields. The
 * declaration supplies the tables, the classification of occurrences and the functions for what
 * differs between banks, so the code here stays common to them.
 */
#include "platform/boleto/FiscBoleto.h"

#include <fstream>
#include <stdexcept>

#include "common/Arredondamento.h"
#include "common/Cp1252.h"
#include "common/uFuncoes.h"
#include "platform/boleto/CnabBancos.h"

namespace trandor::boleto {

namespace fs = std::filesystem;

namespace {

// A whole number with zeros on the left.
std::string Dig(int n, size_t tamanho) {
    // A number longer than tamanho comes back whole, never cut: Dig(7, 2) is "07" and Dig(123, 2)
    // is "123".
    std::string s = std::to_string(n);
    return s.size() >= tamanho ? s : std::string(tamanho - s.size(), '0') + s;
}

std::string Data8(const Date& d) { return Dig(d.day, 2) + Dig(d.month, 2) + Dig(d.year, 4); }
std::string Data6(const Date& d) { return Dig(d.day, 2) + Dig(d.month, 2) + Dig(d.year % 100, 2); }

// Whole cents of a money value (the bank files carry two implied decimals).
std::string Centavos(Currency v) {
    // raw() counts ten-thousandths, so after rounding the division by 100 leaves cents: 123.45 has
    // raw 1234500 and gives "12345". The sign is refused here because a minus could not go into a
    // numeric field.
    int64_t c = ArredondaMoeda(v).raw() / 100;
    if (c < 0) throw std::runtime_error("Valor negativo não pode ir ao arquivo do banco.");
    return std::to_string(c);
}

// Callers may dereference cnab240 or cnab400 of the result without a test, since a bank without
// the requested layout ends in the exception.
const DeclaracaoBanco& Declaracao(const TFiscBoleto& b, TFiscLayoutRemessa layout) {
    const DeclaracaoBanco* d = DeclaracaoDoBanco(b.Banco.TipoCobranca);
    std::string nomeLayout = layout == TFiscLayoutRemessa::c240 ? "CNAB 240" : "CNAB 400";
    std::string nomeBanco = TDefaultDados::fTFiscTipoCobrancaToString(b.Banco.TipoCobranca);
    if (!d || (layout == TFiscLayoutRemessa::c240 && !d->cnab240) || (layout == TFiscLayoutRemessa::c400 && !d->cnab400))
        throw std::runtime_error("O leiaute " + nomeLayout + " não está disponível para o banco " +
                                 (nomeBanco.empty() ? std::string("não informado") : nomeBanco) + ".");
    return *d;
}

// Both widths are stored, "vencimento" with 8 digits and "vencimento6" with 6, so that a record
// table picks the one it needs by name. An absent date adds neither key, and the field goes out as
// filler.
void PoeData(Valores& v, const std::string& chave, const std::optional<Date>& d) {
    if (!d) return;
    v[chave] = Data8(*d);
    v[chave + "6"] = Data6(*d);
}

std::string TipoInscricao(TFiscTipoPessoa t) { return t == TFiscTipoPessoa::pFisica ? "1" : "2"; }

std::string TipoSacado(const TFiscSacado& s) {
    std::string doc = SoNumeros(s.CNPJCPF);
    // A declared person type wins; only when it is neither of these two does the length of the
    // document decide. More than 11 digits, the size of a CPF, means a company, and an empty
    // document gives "1".
    if (s.TipoPessoa == TFiscTipoPessoa::pFisica) return "1";
    if (s.TipoPessoa == TFiscTipoPessoa::pJuridica) return "2";
    return doc.size() > 11 ? "2" : "1";
}

// Values common to the whole file. They are also merged into every title's map, so a detail record
// can carry the branch, the account or the company's registration without ValoresTitulo setting
// them.
Valores ValoresArquivo(const TFiscBoleto& b, const DeclaracaoBanco& d, const DateTime& agora, int numeroRemessa) {
    Valores v;
    const TFiscCedente& c = b.Cedente;
    v["banco"] = std::to_string(d.numero);
    v["nome_banco"] = std::string(d.nome);
    v["tipo_inscricao"] = TipoInscricao(c.TipoInscricao);
    v["tipo_inscricao2"] = "0" + v["tipo_inscricao"];
    v["inscricao"] = SoNumeros(c.CNPJCPF);
    v["agencia"] = SoNumeros(c.Agencia);
    v["agencia_dv"] = c.AgenciaDigito;
    v["conta"] = SoNumeros(c.Conta);
    v["conta_dv"] = c.ContaDigito;
    v["nome_empresa"] = c.NomeCedente;
    v["codigo_cedente"] = SoNumeros(c.CodigoCedente);
    v["convenio"] = c.Convenio;
    v["data_geracao"] = Data8(agora.date);
    v["data_geracao6"] = Data6(agora.date);
    v["hora_geracao"] = Dig(agora.time.hour, 2) + Dig(agora.time.minute, 2) + Dig(agora.time.second, 2);
    v["nsa"] = std::to_string(numeroRemessa);
    v["numero_remessa"] = std::to_string(numeroRemessa);
    v["codigo_arquivo"] = "1";
    v["operacao"] = "R";
    v["lote"] = "1";
    v["versao_arquivo"] = std::string(d.versaoArquivo240);
    v["versao_lote"] = std::string(d.versaoLote240);
    v["densidade"] = std::string(d.densidade240);
    // The bank's function runs last, over the finished map, so it can use the common values or
    // replace them.
    if (d.valoresArquivo) d.valoresArquivo(b, v);
    return v;
}

// Gathers the values of one title, for both layouts. Amounts become cents and dates get both
// widths; a name no table asks for does no harm, since Escreve looks up only the names of its own
// fields.
Valores ValoresTitulo(const TFiscBoleto& b, const DeclaracaoBanco& d, TFiscLayoutRemessa layout, const TFiscTitulo& t) {
    Valores v;
    v["movimento"] = "01";
    v["numero_documento"] = t.NumeroDocumento;
    // Without its own number the title is identified by the document number.
    v["seu_numero"] = t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero;
    PoeData(v, "vencimento", t.Vencimento);
    PoeData(v, "data_emissao", t.DataDocumento);
    v["valor"] = Centavos(t.ValorDocumento);
    // Kind of document: "DM" (trade bill) is 02 in the 240 layouts and 01 in the 400 ones.
    std::string especie = SoNumeros(t.EspecieDoc);
    if (especie.empty()) especie = layout == TFiscLayoutRemessa::c240 ? "02" : "01";
    v["especie"] = especie;
    v["aceite"] = t.Aceite.empty() ? "N" : t.Aceite;
    v["carteira_codigo"] = "1";
    v["emissao_boleto"] = "2";
    v["distribuicao"] = "2";
    v["tipo_documento"] = "1";
    if (t.ValorMoraJuros.raw() > 0) {
        v["juros_codigo"] = "1";
        // With no date given, interest starts the day after the due date: due on 10/03, it counts
        // from 11/03. The explicit optional gives both branches of the conditional the same type.
        PoeData(v, "juros_data", t.DataMoraJuros ? t.DataMoraJuros : std::optional<Date>(t.Vencimento.addDays(1)));
        v["juros_valor"] = Centavos(t.ValorMoraJuros);
    } else {
        // Only the code is set here; juros_data and juros_valor stay out of the map and are
        // written as filler.
        v["juros_codigo"] = "3";
    }
    v["desconto_codigo"] = t.ValorDesconto.raw() > 0 ? "1" : "0";
    if (t.ValorDesconto.raw() > 0) {
        // The first discount falls back to the due date itself, not to the day after as interest
        // and fine do.
        PoeData(v, "desconto_data", t.DataDesconto ? t.DataDesconto : std::optional<Date>(t.Vencimento));
        v["desconto_valor"] = Centavos(t.ValorDesconto);
    }
    v["desconto2_codigo"] = t.ValorDesconto2.raw() > 0 ? "1" : "0";
    if (t.ValorDesconto2.raw() > 0) v["desconto2_valor"] = Centavos(t.ValorDesconto2);
    v["desconto3_codigo"] = t.ValorDesconto3.raw() > 0 ? "1" : "0";
    if (t.ValorDesconto3.raw() > 0) v["desconto3_valor"] = Centavos(t.ValorDesconto3);
    v["iof"] = Centavos(t.ValorIOF);
    v["abatimento"] = Centavos(t.ValorAbatimento);
    v["protesto_codigo"] = "3";
    v["protesto_dias"] = "00";
    v["baixa_codigo"] = "0";
    v["baixa_dias"] = "000";
    v["instrucao1"] = t.Instrucao1.empty() ? "00" : t.Instrucao1;
    v["instrucao2"] = t.Instrucao2.empty() ? "00" : t.Instrucao2;
    if (t.PercentualMulta.raw() > 0) {
        v["multa_codigo"] = "2";
        PoeData(v, "multa_data", t.DataMulta ? t.DataMulta : std::optional<Date>(t.Vencimento.addDays(1)));
        v["multa_valor"] = Centavos(t.PercentualMulta);
        v["multa_percentual"] = Centavos(t.PercentualMulta);
    } else {
        v["multa_codigo"] = "0";
    }
    for (size_t i = 0; i < t.Mensagem.size() && i < 4; ++i) v["mensagem" + std::to_string(i + 1)] = t.Mensagem[i];
    if (!t.Mensagem.empty()) {
        v["mensagem3"] = t.Mensagem[0];
        if (t.Mensagem.size() > 1) v["mensagem4"] = t.Mensagem[1];
    }
    const TFiscSacado& s = t.Sacado;
    v["sacado_tipo"] = TipoSacado(s);
    v["sacado_tipo2"] = "0" + v["sacado_tipo"];
    v["sacado_inscricao"] = SoNumeros(s.CNPJCPF);
    v["sacado_nome"] = s.NomeSacado;
    v["sacado_endereco"] = AparaTexto(s.Logradouro + " " + s.Numero);
    v["sacado_bairro"] = s.Bairro;
    std::string cep = SoNumeros(s.CEP);
    v["sacado_cep"] = cep;
    // The postal code is offered whole and in two parts: 12345678 gives "12345" and "678". The
    // size tests keep a short or empty code from making substr throw, and leave the suffix empty.
    v["sacado_cep5"] = cep.substr(0, std::min<size_t>(5, cep.size()));
    v["sacado_cep_sufixo"] = cep.size() > 5 ? cep.substr(5) : "";
    v["sacado_cidade"] = s.Cidade;
    v["sacado_uf"] = s.UF;
    // As with the file values, the bank's function comes after all the defaults, so it has the
    // final word on codes such as movimento, especie and protesto_codigo. It receives the layout
    // because the two may need different values.
    if (d.valoresTitulo) d.valoresTitulo(b, t, layout, v);
    return v;
}

// The file values of a title line merged under the title's own.
Valores Junta(const Valores& arquivo, Valores titulo) {
    // emplace does not touch a key that already exists, so when both maps have a name the title's
    // value stays.
    for (const auto& [k, val] : arquivo) titulo.emplace(k, val);
    return titulo;
}

std::optional<Date> LeData(const std::string& texto, int linha) {
    // Banks fill a missing date with zeros or blanks, so both mean no date and not an error.
    if (texto.empty() || texto.find_first_not_of('0') == std::string::npos) return std::nullopt;
    int dia = 0, mes = 0, ano = 0;
    if (texto.size() == 8) {
        dia = std::stoi(texto.substr(0, 2)); mes = std::stoi(texto.substr(2, 2)); ano = std::stoi(texto.substr(4));
    } else if (texto.size() == 6) {
        dia = std::stoi(texto.substr(0, 2)); mes = std::stoi(texto.substr(2, 2)); ano = std::stoi(texto.substr(4));
        // Two-digit years turn at 70: 69 becomes 2069 and 70 becomes 1970.
        ano += ano < 70 ? 2000 : 1900;
    }
    // Digits that form no real date, such as 31022025, stop the reading with the line number
    // instead of being taken as no date.
    auto d = Date::make(ano, mes, dia);
    if (!d) throw std::runtime_error("Data inválida na linha " + std::to_string(linha) + " do arquivo de retorno: " + texto);
    return d;
}

// The inverse of Centavos: "12345" becomes raw 1234500, which is 123.45. A missing or blank field
// counts as zero, while any character that is not a digit is an error that names the line.
Currency LeValor(const Valores& v, std::string_view chave, int linha) {
    auto it = v.find(chave);
    if (it == v.end() || it->second.empty()) return {};
    for (char c : it->second)
        if (c < '0' || c > '9')
            throw std::runtime_error("Valor inválido na linha " + std::to_string(linha) + " do arquivo de retorno: " + it->second);
    return Currency::fromRaw(std::stoll(it->second) * 100);
}

std::string Campo(const Valores& v, std::string_view chave) {
    auto it = v.find(chave);
    return it == v.end() ? std::string() : AparaTexto(it->second);
}

// The first key present decides, even when its value is blank: the year-first form, then the
// 8-digit one, then the 6-digit one. They match the names a record table may give to the same
// date.
std::optional<Date> DataDoRetorno(const Valores& v, const std::string& chave, int linha) {
    if (auto it = v.find(chave + "_aaaammdd"); it != v.end()) {
        const std::string& s = it->second;
        // The year-first text is turned round before parsing: "20250310" becomes "10032025". Any
        // other length goes to LeData as it is, so a blank field still means no date.
        return s.size() == 8 ? LeData(s.substr(6, 2) + s.substr(4, 2) + s.substr(0, 4), linha) : LeData(s, linha);
    }
    if (auto it = v.find(chave); it != v.end()) return LeData(it->second, linha);
    if (auto it = v.find(chave + "6"); it != v.end()) return LeData(it->second, linha);
    return std::nullopt;
}

std::string SemZerosAEsquerda(const std::string& digitos) {
    // "000123" gives "123"; a text of zeros only gives an empty string, not "0".
    const size_t p = digitos.find_first_not_of('0');
    return p == std::string::npos ? std::string() : digitos.substr(p);
}

// Copies into the title every value the line carries (a segment U only
// carries amounts and dates, so what the T before it gave stays).
void PreencheDoRetorno(TFiscTitulo& t, const Valores& v, const ClassificacaoOcorrencias& ocorrencias, int linha) {
    // The test is for the key, not its content. A field named in the record's table overwrites the
    // title even when the line has it blank, while a field the table lacks leaves the title alone.
    auto tem = [&](std::string_view chave) { return v.find(chave) != v.end(); };
    auto texto = [&](std::string_view chave, std::string& destino) {
        if (tem(chave)) destino = Campo(v, chave);
    };
    auto valor = [&](std::string_view chave, Currency& destino) {
        if (tem(chave)) destino = LeValor(v, chave, linha);
    };
    auto data = [&](const std::string& chave, std::optional<Date>& destino) {
        // A field that is there but holds zeros clears the date, because DataDoRetorno then
        // returns nullopt.
        if (tem(chave) || tem(chave + "6") || tem(chave + "_aaaammdd")) destino = DataDoRetorno(v, chave, linha);
    };
    if (tem("ocorrencia")) {
        t.CodigoOcorrencia = Campo(v, "ocorrencia");
        // The classification uses the code just read, and the caller passes the table of its own
        // layout, since the 240 and 400 ones are kept apart.
        t.Situacao = ocorrencias.Classifica(t.CodigoOcorrencia);
    }
    if (tem("nosso_numero")) {
        t.NossoNumero = Campo(v, "nosso_numero");
        // The number as the bank sent it, with its check digit when the record has one, is kept
        // here because LeRetorno later reduces NossoNumero to the sequence.
        t.NossoNumeroRetorno = t.NossoNumero + Campo(v, "nn_dv");
    }
    texto("seu_numero", t.SeuNumero);
    texto("numero_documento", t.NumeroDocumento);
    texto("carteira", t.Carteira);
    texto("motivos", t.MotivoRejeicao);
    // Vencimento is not optional, so the date passes through a local: a due date of zeros keeps
    // the value the title already had.
    std::optional<Date> vencimento;
    data("vencimento", vencimento);
    if (vencimento) t.Vencimento = *vencimento;
    valor("valor", t.ValorDocumento);
    valor("tarifa", t.ValorDespesaCobranca);
    valor("outras_despesas", t.ValorOutrasDespesas);
    valor("iof", t.ValorIOF);
    valor("abatimento", t.ValorAbatimento);
    valor("desconto", t.ValorDesconto);
    valor("valor_pago", t.ValorRecebido);
    valor("juros", t.ValorMoraJuros);
    valor("outros_creditos", t.ValorOutrosCreditos);
    // This has to follow the reading of juros, which assigns and would erase the sum: interest of
    // 2.00 and a fine of 5.00 end as 7.00.
    if (tem("multa")) t.ValorMoraJuros += LeValor(v, "multa", linha);  // banks that report the fine apart
    data("data_ocorrencia", t.DataOcorrencia);
    data("data_credito", t.DataCredito);
    if (tem("sacado_tipo")) {
        std::string tipo = Campo(v, "sacado_tipo");
        // A blank or "0" means the bank did not say, which is kept apart from a code other than 1
        // and 2.
        t.Sacado.TipoPessoa = tipo == "1" ? TFiscTipoPessoa::pFisica
                              : tipo == "2" ? TFiscTipoPessoa::pJuridica
                              : (tipo.empty() || tipo == "0") ? TFiscTipoPessoa::pNenhum
                                                             : TFiscTipoPessoa::pOutras;
    }
    texto("sacado_inscricao", t.Sacado.CNPJCPF);
    texto("sacado_nome", t.Sacado.NomeSacado);
}

} // namespace

// Proposes a full path inside DirArqRemessa, or an empty string when there is no owner or no
// declaration for the bank. The date comes from DataHoraGeracao when set, as in the file's header.
std::string TFiscBanco::CalcularNomeArquivoRemessa() const {
    if (!boleto_) return {};
    const DeclaracaoBanco* d = DeclaracaoDoBanco(TipoCobranca);
    if (!d) return {};
    const Date hoje = boleto_->DataHoraGeracao ? boleto_->DataHoraGeracao->date : Date::today();
    fs::path pasta = boleto_->DirArqRemessa;
    std::string nome;
    for (int seq = 1; seq <= 99; ++seq) {
        nome = d->nomeArquivo(*boleto_, hoje, seq);
        // Stops at the first name not yet on disk: if those for 1 and 2 exist, the one for 3 is
        // returned.
        if (!fs::exists(pasta / nome)) break;
    }
    return (pasta / nome).string();
}

// The bank object needs its owner to find the folder, the date and the data for the file name. It
// stores this object's address, which holds only while the object stays in place.
TFiscBoleto::TFiscBoleto() { Banco.boleto_ = this; }

TFiscTitulo& TFiscBoleto::CriarTituloNaLista() {
    // Each title has its own heap object, so the returned reference survives later additions to
    // the list; it ends when LeRetorno clears the list.
    ListadeBoletos.push_back(std::make_unique<TFiscTitulo>());
    return *ListadeBoletos.back();
}

DateTime TFiscBoleto::Agora() const { return DataHoraGeracao ? *DataHoraGeracao : DateTime::now(); }

// Builds the lines in memory without touching the disk. Order matters, because sequence numbers
// and totals are taken from what has been written so far. An empty list, a missing layout or a
// value that does not fit its field throws.
std::vector<std::string> TFiscBoleto::MontaRemessa(int NumeroRemessa) const {
    if (ListadeBoletos.empty()) throw std::runtime_error("Nenhum boleto para gerar a remessa.");
    const DeclaracaoBanco& d = Declaracao(*this, LayoutRemessa);
    const Valores arquivo = ValoresArquivo(*this, d, Agora(), NumeroRemessa);
    std::vector<std::string> linhas;

    if (LayoutRemessa == TFiscLayoutRemessa::c240) {
        const Layout240& l = *d.cnab240;
        linhas.push_back(l.headerArquivo.Escreve(arquivo));
        linhas.push_back(l.headerLote.Escreve(arquivo));
        int registro = 0;
        Currency total;
        for (const auto& t : ListadeBoletos) {
            Valores v = Junta(arquivo, ValoresTitulo(*this, d, LayoutRemessa, *t));
            total += t->ValorDocumento;
            // Segment R is written only when there is something for it: a fine, a second or third
            // discount, or a message. P and Q go out for every title.
            const bool temR = t->PercentualMulta.raw() > 0 || t->ValorDesconto2.raw() > 0 ||
                              t->ValorDesconto3.raw() > 0 || !t->Mensagem.empty();
            for (const LayoutRegistro* seg : {&l.P, &l.Q, temR ? &l.R : nullptr}) {
                if (!seg) continue;
                // The counter runs over all segments of the batch and does not restart with each
                // title: a first title with P, Q and R takes 1 to 3, and the next one's P is 4.
                v["registro_lote"] = std::to_string(++registro);
                linhas.push_back(seg->Escreve(v));
            }
        }
        Valores fim = arquivo;
        // The batch count adds its header and trailer to the segments. One title with P, Q and R
        // gives 3 + 2 = 5.
        fim["qtd_registros_lote"] = std::to_string(registro + 2);
        fim["qtd_titulos"] = std::to_string(ListadeBoletos.size());
        fim["valor_titulos"] = Centavos(total);
        fim["qtd_lotes"] = "1";
        // Taken before either trailer is added, hence the 2: the same title has 5 lines so far and
        // gives 7 for the file.
        fim["qtd_registros"] = std::to_string(linhas.size() + 2);
        linhas.push_back(l.trailerLote.Escreve(fim));
        linhas.push_back(l.trailerArquivo.Escreve(fim));
    } else {
        const Layout400& l = *d.cnab400;
        // v is a copy, so the sequential number of one line does not stay in the caller's map. The
        // number is the line's own position in the file, starting at 1 with the header.
        auto escreve = [&](const LayoutRegistro& r, Valores v) {
            v["sequencial"] = std::to_string(linhas.size() + 1);
            linhas.push_back(r.Escreve(v));
        };
        escreve(l.header, arquivo);
        for (const auto& t : ListadeBoletos) {
            Valores v = Junta(arquivo, ValoresTitulo(*this, d, LayoutRemessa, *t));
            escreve(l.detalhe, v);
            // The extra record reuses the title's values, and comes right after its detail line. A
            // table of size 0 means the bank has none.
            if (l.multa.Tamanho() > 0 && t->PercentualMulta.raw() > 0) escreve(l.multa, v);
        }
        Valores fim = arquivo;
        Currency total;
        for (const auto& t : ListadeBoletos) total += t->ValorDocumento;
        // The 1 stands for the trailer itself, not yet in the list: a header and two details give
        // 4.
        fim["qtd_registros"] = std::to_string(linhas.size() + 1);
        fim["valor_titulos"] = Centavos(total);
        escreve(l.trailer, fim);
    }
    return linhas;
}

std::string TFiscBoleto::GerarRemessa(int NumeroRemessa) {
    // All lines are built before any folder or file is created, so a title with a bad value leaves
    // nothing on disk.
    std::vector<std::string> linhas = MontaRemessa(NumeroRemessa);
    std::string texto;
    for (const std::string& l : linhas) texto += l + "\r\n";
    texto = utf8ToCp1252(texto);

    std::string nome = AparaTexto(NomeArqRemessa);
    // Only the last part of a given name is used, so a path typed in NomeArqRemessa still lands in
    // DirArqRemessa. Without a name the bank's rule chooses one.
    fs::path caminho = nome.empty() ? fs::path(Banco.CalcularNomeArquivoRemessa())
                                    : fs::path(DirArqRemessa) / fs::path(nome).filename();
    if (caminho.filename().empty()) throw std::runtime_error("Nome do arquivo de remessa não informado.");
    fs::create_directories(caminho.parent_path());
    // The text goes first to a neighbouring .tmp file, so a failed write does not leave a partial
    // file under the final name.
    fs::path temporario = caminho;
    temporario += ".tmp";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
        f.write(texto.data(), static_cast<std::streamsize>(texto.size()));
        if (!f) throw std::runtime_error("Não foi possível gravar o arquivo de remessa " + caminho.string() + ".");
    }
    // A file that already has this name is replaced.
    fs::rename(temporario, caminho);
    return caminho.string();
}

// Loads the return file and hands its lines to LeRetorno. A relative name is looked for in
// DirArqRetorno; an absolute one is used as it is.
void TFiscBoleto::LerRetorno() {
    fs::path caminho = NomeArqRetorno;
    if (caminho.is_relative()) caminho = fs::path(DirArqRetorno) / caminho;
    std::ifstream f(caminho, std::ios::binary);
    if (!f) throw std::runtime_error("Não foi possível abrir o arquivo de retorno " + caminho.string() + ".");
    std::vector<std::string> linhas;
    for (std::string linha; std::getline(f, linha);) {
        while (!linha.empty() && (linha.back() == '\r' || linha.back() == '\x1a')) linha.pop_back();
        // Blank lines are dropped here, so the Linha of a title counts only lines with content.
        // Trailing spaces are kept, because LeRetorno checks the exact width.
        if (!linha.empty()) linhas.push_back(linha);
    }
    LeRetorno(linhas);
}

// Replaces the list with the titles of the return, so what was there is lost even if the checks
// below fail. The layout comes from the width of the first line, not from LayoutRemessa.
void TFiscBoleto::LeRetorno(const std::vector<std::string>& linhas) {
    ListadeBoletos.clear();
    if (linhas.empty()) throw std::runtime_error("O arquivo de retorno está vazio.");
    const size_t tamanho = linhas.front().size();
    const TFiscLayoutRemessa layout = tamanho == 240 ? TFiscLayoutRemessa::c240 : TFiscLayoutRemessa::c400;
    if (tamanho != 240 && tamanho != 400)
        throw std::runtime_error("O arquivo de retorno não tem registros de 240 nem de 400 posições.");
    const DeclaracaoBanco& d = Declaracao(*this, layout);
    const std::string banco = Dig(d.numero, 3);
    // Every line must have the width of the first; the direct indexing below, such as h[142] and
    // s[13], depends on it.
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].size() != tamanho)
            throw std::runtime_error("A linha " + std::to_string(i + 1) + " do arquivo de retorno não tem " + std::to_string(tamanho) + " posições.");

    if (layout == TFiscLayoutRemessa::c240) {
        const std::string& h = linhas.front();
        // Indexes are 0-based: the bank is in positions 1 to 3, the record type in 8 and the file
        // direction in 143, so a remittance file is refused here.
        if (h.substr(0, 3) != banco || h[7] != '0' || h[142] != '2')
            throw std::runtime_error("O arquivo não é um retorno CNAB 240 do banco " + banco + ".");
        const Layout240& l = *d.cnab240;
        // The title opened by the last segment T and still waiting for its U. A U without a T
        // before it is skipped, and a second U cannot change a title already completed.
        TFiscTitulo* atual = nullptr;
        for (size_t i = 0; i < linhas.size(); ++i) {
            const std::string& s = linhas[i];
            if (s[7] != '3') continue;
            const int n = static_cast<int>(i + 1);
            if (s[13] == 'T') {
                atual = &CriarTituloNaLista();
                atual->Linha = n;
                PreencheDoRetorno(*atual, l.T.Le(s), d.ocorrencias240, n);
            } else if (s[13] == 'U' && atual) {
                PreencheDoRetorno(*atual, l.U.Le(s), d.ocorrencias240, n);
                atual = nullptr;
            }
        }
        // Done once all segments are in, using the bank's own rule to take the sequence out of the
        // number. NossoNumeroRetorno is left by this loop as it was read.
        for (auto& t : ListadeBoletos) t->NossoNumero = SemZerosAEsquerda(d.sequenciaRetorno(*this, layout, t->NossoNumero));
    } else {
        const Layout400& l = *d.cnab400;
        const std::string& h = linhas.front();
        if (h[0] != '0' || h[1] != '2' || h.substr(76, 3) != banco)
            throw std::runtime_error("O arquivo não é um retorno CNAB 400 do banco " + banco + ".");
        // Starts after the header and takes only lines of the bank's title type, so the trailer
        // and other records are passed over.
        for (size_t i = 1; i < linhas.size(); ++i)
            if (linhas[i][0] == l.tipoDetalhe) {
                TFiscTitulo& t = CriarTituloNaLista();
                t.Linha = static_cast<int>(i + 1);
                PreencheDoRetorno(t, l.retDetalhe.Le(linhas[i]), d.ocorrencias400, t.Linha);
            }
        for (auto& t : ListadeBoletos) t->NossoNumero = SemZerosAEsquerda(d.sequenciaRetorno(*this, layout, t->NossoNumero));
    }
}

// Makes the same test as Declaracao but answers false where that one throws, so a caller can ask
// before generating or reading a file.
bool BancoSuportado(TFiscTipoCobranca tipo, TFiscLayoutRemessa layout) {
    const DeclaracaoBanco* d = DeclaracaoDoBanco(tipo);
    return d && (layout == TFiscLayoutRemessa::c240 ? d->cnab240.has_value() : d->cnab400 != nullptr);
}

} // namespace trandor::boleto
