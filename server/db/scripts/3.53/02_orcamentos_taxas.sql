/* A freight quote keeps the rates it was priced with: the weight freight
   per kilogram and the additional expenses per kilometre (D_DECIMAL, four
   decimals: 6,5432), the GRIS, ad valorem and tax percentages, and the
   driver's commission its screen carries. The quote screen sends them with
   every save; until now the table had no column for them, so a quote read
   again showed the rates as 0 (or the price model's, changed since). */

EXECUTE PROCEDURE PC_DDL_COLUNA('ORCAMENTOS', 'FRETE_PESO', 'D_DECIMAL');
EXECUTE PROCEDURE PC_DDL_COLUNA('ORCAMENTOS', 'DESP_ADICIONAL', 'D_DECIMAL');
EXECUTE PROCEDURE PC_DDL_COLUNA('ORCAMENTOS', 'PERC_GRIS', 'D_PERCENTUAL');
EXECUTE PROCEDURE PC_DDL_COLUNA('ORCAMENTOS', 'PERC_AD_VALOREM', 'D_PERCENTUAL');
EXECUTE PROCEDURE PC_DDL_COLUNA('ORCAMENTOS', 'PERC_TRIBUTOS', 'D_PERCENTUAL');
EXECUTE PROCEDURE PC_DDL_COLUNA('ORCAMENTOS', 'VALOR_COMIS_MOTORISTA', 'D_MONEY');
COMMIT;
