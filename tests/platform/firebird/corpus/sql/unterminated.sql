SELECT 'open;
/* unterminated