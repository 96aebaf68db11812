#!/usr/bin/env bash
# Starts the server on an embedded database under run/ and opens the client.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
srv="$build/server/app/trandor-server"
cli="$build/client/app/trandor-client"
mkdir -p "$root/run/server" "$root/run/client"
if [ ! -x "$srv" ]; then echo "trandor-server is not built yet"; exit 1; fi
"$srv" --home "$root/run/server" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
ini_get() { { grep -i "^$1=" "$root/run/server/BD.ini" 2>/dev/null || true; } | head -1 | cut -d= -f2- | tr -d '\r'; }
# The first start writes BD.ini (port and REST account) and builds the
# database before it listens: wait for both.
port=
for i in $(seq 1 600); do
  kill -0 $pid 2>/dev/null || { echo "trandor-server stopped: see run/server/trandor-server.log"; exit 1; }
  port=$(ini_get PORTA)
  if [ -n "$port" ] && [ -n "$(ini_get REST_SENHA)" ] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  sleep 0.2
done
if [ -x "$cli" ]; then
  cfg="$root/run/client/ArqLogin.ini"
  printf '[DADOS]\r\nHOST_SERVER=127.0.0.1\r\nPORTA_SERVER=%s\r\nREST_USUARIO=%s\r\nREST_SENHA=%s\r\n' \
    "$port" "$(ini_get REST_USUARIO)" "$(ini_get REST_SENHA)" > "$cfg.new"
  if [ -f "$cfg" ]; then grep -v -i -E '^(\[DADOS\]|HOST_SERVER|PORTA_SERVER|REST_USUARIO|REST_SENHA)=?' "$cfg" >> "$cfg.new" || true; fi
  mv "$cfg.new" "$cfg"; chmod 600 "$cfg"
  "$cli" --home "$root/run/client"
else
  echo "trandor-client is not built yet: the server runs on port $port (Ctrl+C stops it)"
  wait $pid
fi
