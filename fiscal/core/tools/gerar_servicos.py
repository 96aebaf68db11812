#!/usr/bin/env python3
"""Writes fiscal/core/FiscServicosRes.cpp, the embedded services INI texts,
from the published address tables:
  python3 gerar_servicos.py ../shared/data/servicos-autorizadores.md fiscal/core/FiscServicosRes.cpp"""
import re, sys
src = open(sys.argv[1], encoding='utf-8').read()
rows = []
table = None
for line in src.splitlines():
    if line.startswith('## '):
        table = line[3:].strip()
        continue
    m = re.match(r'^\|\s*(\d\d)\s*\|\s*(\w+)\s*\|\s*(production|homologation)\s*\|\s*(\w+)\s*\|\s*([\d.]+)\s*\|\s*(\S+)\s*\|', line)
    if m:
        rows.append((table,) + m.groups())

AMB = {'production': 'P', 'homologation': 'H'}
# authorizer of the table -> our section suffix
SEC = {'MG': 'MG', 'MS': 'MS', 'MT': 'MT', 'PR': 'PR', 'SP': 'SP', 'SVRS': 'SVRS', 'SVSP': 'SVC-SP', 'AN': 'AN'}
KEY4 = {'CTeRecepcaoSincV4': 'CTeRecepcaoSinc_4.00', 'CTeConsultaV4': 'CTeConsultaProtocolo_4.00',
        'CTeStatusServicoV4': 'CTeStatusServico_4.00', 'CTeRecepcaoEventoV4': 'RecepcaoEvento_4.00',
        'CTeRecepcaoOSV4': 'CTeRecepcaoOS_4.00', 'CTeRecepcaoGTVeV4': 'CTeRecepcaoGTVe_4.00',
        'QRCode': 'URL-QRCode', 'CTeDistribuicaoDFe': 'CTeDistribuicaoDFe_1.00'}
KEY3 = {'CteRecepcao': 'CTeRecepcao_3.00', 'CteRecepcaoOS': 'CTeRecepcaoOS_3.00',
        'CteRetRecepcao': 'CTeRetRecepcao_3.00', 'CteInutilizacao': 'CTeInutilizacao_3.00',
        'CteConsulta': 'CTeConsultaProtocolo_3.00', 'CteStatusServico': 'CTeStatusServico_3.00',
        'CTeConsultaCadastro': 'CTeConsultaCadastro_3.00', 'CteRecepcaoEvento': 'RecepcaoEvento_3.00',
        'CTeDistribuicaoDFe': 'CTeDistribuicaoDFe_1.00'}

cte = {}   # (sec, amb) -> {key: url}
def put(sec, amb, key, url, override=True):
    d = cte.setdefault((sec, amb), {})
    if override or key not in d:
        d[key] = url

for table, mod, aut, env, svc, ver, url in rows:
    if mod == '58':
        continue
    amb = AMB[env]
    is3 = '3.00' in table and 'historical' in table
    keymap = KEY3 if is3 else KEY4
    if svc not in keymap:
        continue  # services the system does not call (CT-e Simp, old cancellation)
    key = keymap[svc]
    auts = [aut]
    if aut == 'RS':
        continue  # RS uses the SVRS section
    if aut == 'SVRS':
        auts = ['SVRS', 'SVC-RS']  # the RS contingency runs on the SVRS hosts
    for a in auts:
        sec = SEC.get(a, a)
        # the 4.00 QR page wins over the historical one
        put(sec, amb, key, url, override=not (is3 and key == 'URL-QRCode'))

# Facts the published tables do not carry (see the closing note of the issue).
for amb, host in (('P', 'cad.svrs.rs.gov.br'), ('H', 'cad-homologacao.svrs.rs.gov.br')):
    put('SVRS', amb, 'CTeConsultaCadastro_3.00', 'https://%s/ws/cadconsultacadastro/cadconsultacadastro4.asmx' % host)
# Empty by rule of the table: no synchronous 3.00 reception there, and the
# SP contingency keeps no registry nor (in production) voiding service.
for amb in 'PH':
    for s in ('MG', 'PR', 'SP', 'SVC-SP'):
        put(s, amb, 'CTeRecepcaoSinc_3.00', '')
    put('SVC-SP', amb, 'CTeConsultaCadastro_3.00', '')
put('SVC-SP', 'P', 'CTeInutilizacao_3.00', '')

# The public consultation pages printed on the DACTE and the DAMDFE: the
# national CT-e portal (no state publishes its own page in the tables) and
# the MDF-e portal of the national environment.
CONSULTA_CTE = {'P': 'https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0=',
                'H': 'https://hom.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=mCK/KoCqru0='}
CONSULTA_MDFE = 'https://dfe-portal.svrs.rs.gov.br/MDFE/Consulta'
for (sec, amb) in list(cte):
    if sec != 'AN':
        put(sec, amb, 'URL-ConsultaCTe', CONSULTA_CTE[amb], override=False)

ESTADOS = ['AC', 'AL', 'AP', 'AM', 'BA', 'CE', 'DF', 'ES', 'GO', 'MA', 'MT', 'MS', 'MG', 'PA', 'PB',
           'PR', 'PE', 'PI', 'RJ', 'RN', 'RS', 'RO', 'RR', 'SC', 'SP', 'SE', 'TO']
ESTADOS = sorted(ESTADOS)
PROPRIAS = ['MG', 'MS', 'MT', 'PR', 'SP']
USA_SP = ['AP', 'PE', 'RR']
KEYORDER = ['URL-QRCode', 'URL-ConsultaCTe', 'CTeConsultaCadastro_3.00', 'RecepcaoEventoAN_3.00',
            'RecepcaoEvento_3.00', 'RecepcaoEvento_4.00', 'CTeRecepcao_3.00', 'CTeRetRecepcao_3.00',
            'CTeInutilizacao_3.00', 'CTeConsultaProtocolo_3.00', 'CTeConsultaProtocolo_4.00',
            'CTeStatusServico_3.00', 'CTeStatusServico_4.00', 'CTeRecepcaoOS_3.00', 'CTeRecepcaoOS_4.00',
            'CTeRecepcaoSinc_3.00', 'CTeRecepcaoSinc_4.00', 'CTeRecepcaoGTVe_3.00', 'CTeRecepcaoGTVe_4.00',
            'CTeDistribuicaoDFe_1.00']

def section(lines, name, items):
    lines.append('[%s]' % name)
    for k, v in items:
        lines.append('%s=%s' % (k, v))
    lines.append('')

out = ['; Endereços dos serviços do CT-e, CT-e OS e GTV-e, por autorizador e ambiente.',
       '; Seções: modelo_UF-ou-autorizador_P (produção) ou _H (homologação).',
       '; Chave: serviço_versão; "Usar" continua a busca em outra seção.', '']
for amb in 'PH':
    for uf in ESTADOS:
        nome = 'CTe_%s_%s' % (uf, amb)
        if uf in PROPRIAS:
            d = cte[(uf, amb)]
            section(out, nome, [(k, d[k]) for k in KEYORDER if k in d])
        elif uf == 'RS':
            section(out, nome, [('Usar', 'CTe_SVRS_%s' % amb)])
        else:
            alvo = 'CTe_SP_%s' % amb if uf in USA_SP else 'CTe_SVRS_%s' % amb
            section(out, nome, [('Usar', alvo), ('CTeConsultaCadastro_3.00', ''), ('RecepcaoEventoAN_3.00', '')])
    for a in ('SVRS', 'SVC-RS', 'SVC-SP'):
        d = cte[(a, amb)]
        section(out, 'CTe_%s_%s' % (a, amb), [(k, d[k]) for k in KEYORDER if k in d])
    d = cte[('AN', amb)]
    section(out, 'CTe_AN_%s' % amb, [('CTeDistribuicaoDFe_1.00', d['CTeDistribuicaoDFe_1.00'])])
for mod in ('CTeOS', 'GTVe'):
    for amb in 'PH':
        for s in ESTADOS + ['SVRS', 'SVC-RS', 'SVC-SP']:
            items = [('Usar', 'CTe_%s_%s' % (s, amb))]
            if s == 'MG' and amb == 'H':
                items.append(('URL-QRCode', cte[('MG', 'H')]['URL-QRCode']))
            section(out, '%s_%s_%s' % (mod, s, amb), items)
cte_ini = '\r\n'.join(out)

# MDF-e: one authorizer (SVRS) for every state.
mdfe = {}
MKEY = {'MDFeRecepcao': 'MDFeRecepcao', 'MDFeRecepcaoSinc': 'MDFeRecepcaoSinc', 'MDFeRetRecepcao': 'MDFeRetRecepcao',
        'MDFeRecepcaoEvento': 'RecepcaoEvento', 'MDFeConsulta': 'MDFeConsultaProtocolo',
        'MDFeStatusServico': 'MDFeStatusServico', 'MDFeConsNaoEnc': 'MDFeConsNaoEnc',
        'MDFeDistribuicaoDFe': 'MDFeDistDFeInt'}
for table, mod, aut, env, svc, ver, url in rows:
    if mod != '58':
        continue
    mdfe.setdefault(AMB[env], {})[MKEY[svc]] = url
out = ['; Endereços dos serviços do MDF-e (um só autorizador, SVRS, para todos os estados).', '']
MORDER = ['RecepcaoEvento', 'MDFeRecepcao', 'MDFeRetRecepcao', 'MDFeConsultaProtocolo', 'MDFeStatusServico',
          'MDFeConsNaoEnc', 'MDFeDistDFeInt']
for amb in 'PH':
    for uf in ESTADOS:
        section(out, 'MDFe_%s_%s' % (uf, amb), [('Usar', 'MDFe_SVRS_%s' % amb)])
    d = mdfe[amb]
    items = []
    for ver in ('1.00', '3.00'):
        items += [('%s_%s' % (k, ver), d[k]) for k in MORDER]
    items.append(('MDFeRecepcaoSinc_3.00', d['MDFeRecepcaoSinc']))
    items.append(('URL-QRCode', 'https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode'))
    items.append(('URL-ConsultaMDFe', CONSULTA_MDFE))
    section(out, 'MDFe_SVRS_%s' % amb, items)
mdfe_ini = '\r\n'.join(out)

out = ['; Endereços dos serviços de averbação das seguradoras.', '']
for prov, url in (('ATM', 'https://webserver.averba.com.br/20/index.soap'), ('ELT', '')):
    for amb in 'PH':
        section(out, 'ANe_%s_%s' % (prov, amb), [('ANeAverbacao_2.00', url)])
ane_ini = '\r\n'.join(out)

for t in (cte_ini, mdfe_ini, ane_ini):
    assert ')INI"' not in t
nsec = lambda t: sum(1 for l in t.split('\r\n') if l.startswith('['))
print('sections', nsec(cte_ini), nsec(mdfe_ini), nsec(ane_ini), file=sys.stderr)

def lit(t):
    # split in chunks: compilers limit the length of one string literal
    parts, cur = [], ''
    for line in t.split('\r\n'):
        cur += line + '\r\n'
        if len(cur) > 12000:
            parts.append(cur); cur = ''
    if cur:
        parts.append(cur)
    return '\n'.join('    R"INI(%s)INI"' % p.replace('\r\n', '\n').rstrip('\n').replace('\n', '\n') + '\n    "\\n"' for p in parts)

cpp = '''// The services INI texts embedded in the program (the resources "FISCCTESERVICOS",
// "ZEDUDODIZODIVADU" and "FISCANESERVICOS"), written from the authorities'
// published addresses. Lines are joined with CR LF when the text is handed out.
#include "fiscal/core/FiscServicosRes.h"

#include <algorithm>
#include <cctype>

namespace fisc {

namespace {

const char* const kCTe =
%s;

const char* const kMDFe =
%s;

const char* const kANe =
%s;

bool IgualSemCaixa(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::string> RecursoServicos(std::string_view nome) {
    const char* texto = nullptr;
    if (IgualSemCaixa(nome, "FISCCTESERVICOS"))
        texto = kCTe;
    else if (IgualSemCaixa(nome, "ZEDUDODIZODIVADU"))
        texto = kMDFe;
    else if (IgualSemCaixa(nome, "FISCANESERVICOS"))
        texto = kANe;
    if (!texto)
        return std::nullopt;
    std::string r;
    for (const char* p = texto; *p; ++p) {
        if (*p == '\\n')
            r += '\\r';
        r += *p;
    }
    return r;
}

} // namespace fisc
''' % (lit(cte_ini), lit(mdfe_ini), lit(ane_ini))
open(sys.argv[2], 'w', encoding='utf-8').write(cpp)
