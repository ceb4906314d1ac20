# The lobby's command line for the demo client (sourced by scripts/demo.sh):
# a player at 127.0.0.1:$PORT, direct connection, the default lobby title, the props
# plug-in off, site 1 of the goods catalogue in $GOODS.
demo_command_line() {
  local port=$1 goods=$2
  printf '%s' "雀友\$demo-ticket\$127.0.0.1\$${port}\$翠屏雀 演示桌\$0\$\$0\$\$\$0\$\$\$0\$0\$1\$${goods}\$"
}
