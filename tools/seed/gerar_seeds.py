#!/usr/bin/env python3
"""Writes the reference-data seed scripts of the database baseline from the
public reference tables kept beside the project (../shared/data):
countries, states, municipalities, interstate ICMS rates, banks, transport
CFOP and the CT-e ICMS situations.

    tools/seed/gerar_seeds.py [DATA_DIR] [OUT_DIR]

DATA_DIR defaults to ../shared/data beside the project, OUT_DIR to
server/db/scripts/3.00. The output is committed; run again when the
reference tables change. It also rewrites the table of CT-e answer codes
inside common/uDefaultDados.cpp (between its BEGIN/END marks).

Rows go in batches of EXECUTE BLOCK so that a new database is filled in a
few statements, and every key is given explicitly (then the generator of
the table is moved past the last key)."""
import csv
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(ROOT, '..', 'shared', 'data'))
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'server', 'db', 'scripts', '3.00')

BATCH_BYTES = 30000   # well under the engine's limit on the text of one statement
BATCH_ROWS = 200      # one block may name at most 256 tables and procedures


def ler(nome):
    with open(os.path.join(DATA, nome), encoding='utf-8', newline='') as f:
        return list(csv.DictReader(f))


def texto(v, limite=None):
    if v is None:
        return 'NULL'
    v = v.strip()
    if limite:
        v = v[:limite]
    return "'" + v.replace("'", "''") + "'"


def inteiro(v):
    v = (v or '').strip()
    return str(int(v)) if v else 'NULL'


def escreve(arquivo, titulo, tabela, colunas, linhas, ultimo_id):
    """linhas: lists of SQL literals in the order of colunas."""
    cab = f'INSERT INTO {tabela} ({", ".join(colunas)}) VALUES ('
    partes = [f'/* {titulo}\n   Written by tools/seed/gerar_seeds.py from the public reference tables; do not edit. */',
              '', 'SET TERM ^ ;', '']
    bloco, tam = [], 0
    def fecha():
        if bloco:
            partes.append('EXECUTE BLOCK AS\nBEGIN\n' + '\n'.join(bloco) + '\nEND^\n')
    for ln in linhas:
        s = '  ' + cab + ', '.join(ln) + ');'
        if tam + len(s.encode('utf-8')) > BATCH_BYTES or len(bloco) >= BATCH_ROWS:
            fecha()
            bloco, tam = [], 0
        bloco.append(s)
        tam += len(s.encode('utf-8')) + 1
    fecha()
    partes.append('SET TERM ; ^')
    partes.append('')
    partes.append(f'ALTER SEQUENCE GEN_{tabela} RESTART WITH {ultimo_id};')
    with open(os.path.join(OUT, arquivo), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(partes) + '\n')
    print(f'{arquivo}: {len(linhas)} rows')


def main():
    # Countries: the official upper-case name is what fiscal documents carry.
    paises = ler('paises.csv')
    linhas = [[str(i), inteiro(p['codigo_bacen']), texto(p['nome'])] for i, p in enumerate(paises, 1)]
    escreve('10_paises.sql', 'Countries (BACEN codes).', 'PAISES',
            ['PAISES_ID', 'COD_PAIS', 'NOME_PAIS'], linhas, len(linhas))

    # States in IBGE code order; ESTADOS_ID follows that order.
    estados = sorted(ler('estados.csv'), key=lambda e: int(e['codigo_uf']))
    id_uf = {}
    linhas = []
    for i, e in enumerate(estados, 1):
        id_uf[e['uf'].strip()] = i
        linhas.append([str(i), inteiro(e['codigo_uf']), texto(e['uf']), texto(e['nome'])])
    escreve('11_estados.sql', 'States (IBGE codes).', 'ESTADOS',
            ['ESTADOS_ID', 'COD_UF', 'UF', 'NOME_UF'], linhas, len(linhas))

    municipios = sorted(ler('municipios.csv'), key=lambda m: int(m['codigo_ibge']))
    linhas = [[str(i), str(id_uf[m['uf'].strip()]), inteiro(m['codigo_ibge']), texto(m['nome'])]
              for i, m in enumerate(municipios, 1)]
    escreve('12_municipios.sql', 'Municipalities (IBGE codes).', 'MUNICIPIOS',
            ['MUNICIPIOS_ID', 'ESTADOS_ID', 'COD_MUNICIPIO', 'NOME_MUNICIPIO'], linhas, len(linhas))

    # Interstate ICMS rates of road transport (the general rate, not the air one).
    aliq = ler('icms_interestadual.csv')
    linhas = [[str(i), str(id_uf[a['uf_origem'].strip()]), str(id_uf[a['uf_destino'].strip()]),
               a['aliquota'].strip()] for i, a in enumerate(aliq, 1)]
    escreve('13_icms_aliq.sql', 'Interstate ICMS rates by origin and destination state.', 'ICMS_ALIQ',
            ['ICMS_ALIQ_ID', 'ESTADOS_ID_ORIG', 'ESTADOS_ID_DEST', 'VALOR'], linhas, len(linhas))

    bancos = [b for b in ler('bancos.csv') if b['codigo_compe'].strip()]
    linhas = [[str(i), texto(b['codigo_compe']), texto(b['nome_curto'], 150), texto(b['nome'], 255)]
              for i, b in enumerate(bancos, 1)]
    escreve('14_bancos.sql', 'Banks (COMPE codes).', 'BANCO',
            ['BANCO_ID', 'NUMERO', 'NOME_SIGLA', 'NOME_EXTENSO'], linhas, len(linhas))

    # Transport CFOP; INDIC_CTE marks the codes a CT-e may carry.
    cfops = ler('cfop_transporte.csv')
    linhas = []
    for i, c in enumerate(cfops, 1):
        cte = 'S' if 'S' in (c['valido_cte57_moc300'].strip(), c['valido_cte_moc400'].strip()) else 'N'
        linhas.append([str(i), texto(c['cfop']), texto(c['descricao'], 100), texto(c['descricao'], 255), texto(cte)])
    escreve('15_natop.sql', 'Operation natures (transport CFOP).', 'NATOP',
            ['NATOP_ID', 'CFOP', 'ROTULO', 'DESCRICAO', 'INDIC_CTE'], linhas, len(linhas))

    # ICMS situations of the CT-e; CODIGO is the program's own code of each
    # group (the 6th column).
    cst = ler('cst_icms_cte.csv')
    linhas = [[str(i), texto(list(s.values())[5]), texto(s['descricao_cst'], 100), texto(s['descricao_grupo'], 255)]
              for i, s in enumerate(cst, 1)]
    escreve('16_st.sql', 'ICMS tax situations of the CT-e.', 'ST',
            ['ST_ID', 'CODIGO', 'ROTULO', 'DESCRICAO'], linhas, len(linhas))


def tabela_cte_status():
    """The CT-e answer codes with the program's status letters, in the
    authority's table order, as C++ rows inside common/uDefaultDados.cpp."""
    linhas = ler('cte_cstat.csv')   # the 5th column holds the program's status letter
    def c(v):
        return '"' + v.replace('\\', '\\\\').replace('"', '\\"') + '"'
    corpo = ''.join(f'    {{{c(list(l.values())[4].strip())}, {c(l["cstat"].strip())}, {c(l["xmotivo"].strip())}}},\n'
                    for l in linhas)
    arquivo = os.path.join(ROOT, 'common', 'uDefaultDados.cpp')
    with open(arquivo, encoding='utf-8') as f:
        texto = f.read()
    ini = '// BEGIN CTe answer codes (tools/seed/gerar_seeds.py)\n'
    fim = '// END CTe answer codes\n'
    a, b = texto.index(ini) + len(ini), texto.index(fim)
    texto = texto[:a] + corpo + texto[b:]
    with open(arquivo, 'w', encoding='utf-8', newline='\n') as f:
        f.write(texto)
    print(f'uDefaultDados.cpp: {len(linhas)} answer codes')


if __name__ == '__main__':
    main()
    if len(sys.argv) <= 2:
        tabela_cte_status()
