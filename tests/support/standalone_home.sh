# Sourced by scripts that start the standalone application on a virtual display.
# standalone_home HOME SIZE: a home of its own for the application, with no stored audio
# settings or window positions from a user. The application's settings leave the input
# unmuted, so that it shows no notice about muting above the plug-in; the plug-in's own
# settings give the GUI size (xs, s, m, l, xl or xxl).
standalone_home() {
    local home=$1 size=$2
    mkdir -p "$home/.config/QuillfenAudio"
    cat >"$home/.config/Corvane.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
XML
    echo "{ \"gui_size\": \"$size\" }" >"$home/.config/QuillfenAudio/settings.json"
}
