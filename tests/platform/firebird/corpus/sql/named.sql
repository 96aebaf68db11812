SELECT ':X' /* :Y ; */ FROM T -- :Z ;
WHERE A = :A AND B = :B AND C = :A;