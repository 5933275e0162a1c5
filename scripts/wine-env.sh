# Sourced by the run and test scripts: Wine in a 32-bit prefix of the project's
# own, quiet, and without the offers to install Wine's .NET and HTML engines.
export WINEARCH=win32
export WINEDEBUG=-all

# Creates the prefix in $WINEPREFIX when it does not exist yet.
ensure_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1 || true
    # Wine draws the title bars itself, so a virtual display without a window
    # manager shows them too.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    # The system's dialog font (MS Shell Dlg 2 is Tahoma) and the title bar's
    # button glyphs (Marlett), which this Wine build ships but does not load
    # from its own folder.
    for font in tahoma.ttf tahomabd.ttf marlett.ttf; do
      font=/usr/share/wine/fonts/$font
      [ -f "$font" ] && cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
    # Windows draws "MS Sans Serif" with Microsoft Sans Serif, 13 pixels high
    # at 8 points; Wine has neither and would fall back to a 12-pixel face.
    local substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
    for face in "MS Sans Serif" "Microsoft Sans Serif"; do
      wine reg add "$substitutes" /v "$face" /d Tahoma /f >/dev/null 2>&1 || true
    done
    wineserver --wait
  fi
}
