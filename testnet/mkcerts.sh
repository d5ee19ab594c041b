#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# mkcerts.sh DIR ADDRESS... : a throw-away CA (DIR/ca.pem) and a server certificate
# (DIR/server.pem, DIR/server.key) valid for every ADDRESS given, plus localhost.
# EC keys keep it fast enough to run once per test. The CA key is deleted once it has signed,
# so nothing in DIR can sign another certificate.
set -eu
dir=$1
shift
[ "$#" -gt 0 ] || { echo "usage: mkcerts.sh DIR ADDRESS..." >&2; exit 2; }
san="DNS:localhost"
for address in "$@"; do
  case "$address" in
    *[!0-9.]*) san="$san,DNS:$address" ;;
    *) san="$san,IP:$address" ;;
  esac
done
mkdir -p "$dir"
cd "$dir"
umask 077
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 10 \
  -subj "/CN=Quokka testnet CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout ca.key -out ca.pem </dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=$1" \
  -keyout server.key -out server.csr </dev/null
printf 'subjectAltName=%s\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' "$san" > ext.cnf
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 10 \
  -extfile ext.cnf -out server.pem </dev/null
rm -f ca.key ca.srl server.csr ext.cnf
chmod 644 ca.pem server.pem
openssl verify -CAfile ca.pem server.pem </dev/null >/dev/null
