#!/bin/sh
# Runs a command beside a private CUPS daemon with two PDF queues (the driver
# of cups-pdf, the jobs discarded), so that the
# printer list, the resolutions and the page set-up come from CUPS itself;
# the first queue prints at its driver's default of 300 dpi, the second at 600.
# The daemon listens only on a socket in a temporary folder and is stopped
# when the command ends. Usage: with-cupsd.sh command [args...]
set -eu
# The daemon and lpadmin lie where the system keeps its administration
# programs, which an ordinary user's PATH leaves out.
PATH=$PATH:/usr/sbin:/sbin
export PATH
missing=
command -v cupsd >/dev/null 2>&1 || missing="$missing cupsd (package cups-daemon),"
command -v lpadmin >/dev/null 2>&1 || missing="$missing lpadmin (package cups-client),"
command -v lpstat >/dev/null 2>&1 || missing="$missing lpstat (package cups-client),"
[ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] ||
  missing="$missing /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd (package printer-driver-cups-pdf),"
if [ -n "$missing" ]; then
  echo "not found on this machine (PATH $PATH):${missing%,}; scripts/setup.sh installs them" >&2
  exit 1
fi
root=$(mktemp -d "${TMPDIR:-/tmp}/larkfen-cups.XXXXXX")
mkdir -p "$root/etc/ppd" "$root/spool/tmp" "$root/cache" "$root/state" "$root/log" "$root/bin/backend"
# The system's filters and helpers, and a backend of the queues' own in place
# of cups-pdf's: that one is root's alone (mode 0700, as CUPS keeps a backend
# that must run as root), so an ordinary user's daemon could not take a queue
# on it, and its PDFs would land in the user's home. The tests read the
# queues' options and jobs, never the printed pages.
for part in cgi-bin daemon driver filter monitor notifier; do
  ln -s "/usr/lib/cups/$part" "$root/bin/$part"
done
cat >"$root/bin/backend/cups-pdf" <<'BACKEND'
#!/bin/sh
if [ "$#" -eq 0 ]; then
  echo 'file cups-pdf:/ "Larkfen PDF stand-in" "Larkfen PDF stand-in"'
  exit 0
fi
cat >/dev/null
exit 0
BACKEND
chmod 0755 "$root/bin/backend/cups-pdf"
chmod 0755 "$root" "$root/etc"
cat >"$root/etc/cupsd.conf" <<CONF
Listen $root/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
# Every operation open to the user who runs the daemon: the stock policy
# keeps adding a queue to the system's administrators.
DefaultPolicy open
<Policy open>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    AuthType None
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
ServerBin $root/bin
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
Sandboxing Relaxed
CONF
cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" &
pid=$!
cleanup() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$root"; }
trap cleanup EXIT INT TERM
export CUPS_SERVER="$root/cups.sock"
i=0
# lpstat speaks the user's language ("is running" is English) and exits 0
# either way, so its answer is asked for in English.
until [ -S "$root/cups.sock" ] && LC_ALL=C LANG=C lpstat -r 2>/dev/null | grep -q "is running"; do
  i=$((i + 1))
  if [ $i -gt 100 ]; then
    echo "private cupsd did not start:" >&2
    cat "$root/log/error_log" >&2 2>/dev/null || true
    exit 1
  fi
  sleep 0.1
done
for queue in LarkfenPDF LarkfenPDF2; do
  lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
done
# The second queue's own default resolution, not its driver's.
lpadmin -p LarkfenPDF2 -o Resolution=600dpi
lpadmin -d LarkfenPDF
"$@"
