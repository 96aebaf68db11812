set term !! ;
EXECUTE BLOCK AS BEGIN END!!
set term ; !!
;;