/* The security library of the company's fiscal settings ("SSL Lib") offers
   what signs and sends here: OpenSSL with the PKCS#12 certificate files.
   The item that stood for the Windows CryptoAPI becomes "OpenSSL" (the
   companies that chose it keep their choice); the CAPICOM item is no longer
   offered. Both statements leave a database already upgraded as it is. */

UPDATE ITEMSCOMBO SET CAPTION = 'OpenSSL'
 WHERE NOMECAMPO = 'SSL_LIB' AND CAPTION = 'WinCrypt';

UPDATE ITEMSCOMBO SET ATIVO = 'N'
 WHERE NOMECAMPO = 'SSL_LIB' AND CAPTION = 'Capcom' AND (ATIVO IS NULL OR ATIVO <> 'N');
