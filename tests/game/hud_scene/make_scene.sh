#!/usr/bin/env bash
# Writes a small scene of HUD pieces as loose files beside a built program, for looking at them in
# the real window: the round timer and a progress level following a slider, and the combo meter
# fed by a second slider (its level shown by a bar, its time-out seconds in the font "Digits"):
#
#   tests/game/hud_scene/make_scene.sh build
#   build/zephon /scene HudDemo.xml
#
# The pictures are drawn with ImageMagick; the XML goes through the build's xml2lbm. Nothing here
# is part of the game's data.
set -euo pipefail
out=$(cd "${1:?usage: make_scene.sh BUILD_DIR}" && pwd)
xml2lbm="$out/xml2lbm"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$out/Models/HudDemo" "$out/Entities/HudDemo" "$out/Scenes"
pics="$out/Models/HudDemo"

# --- pictures ---
convert -size 64x48 gradient:'#1c2a44'-'#0a0f1c' "$pics/Background.png"
convert -size 128x256 xc:none -fill '#e05040' -draw 'circle 128,128 128,4' "$pics/HalfLeft.png"
convert -size 128x256 xc:none -fill '#e05040' -draw 'circle 0,128 0,4' "$pics/HalfRight.png"
convert -size 16x16 xc:none -fill '#ffe070' -stroke black -draw 'circle 8,8 8,2' "$pics/Pointer.png"
convert -size 32x128 gradient:'#40c0ff'-'#1030a0' -fill '#ffffff' -draw 'rectangle 0,60 31,67' "$pics/Gauge.png"
convert -size 8x8 xc:'#70ff70' "$pics/Bar.png"
convert -size 8x8 xc:'#405070' "$pics/Track.png"
convert -size 8x8 xc:'#ffd040' "$pics/Thumb.png"
convert -size 16x16 xc:none -fill white -stroke black -draw 'polygon 1,1 1,14 5,10 8,15 10,14 7,9 12,9' \
    "$pics/Arrow.png"

# --- X files: quads in the x-z plane (a 2D model shows the file's -z as the screen's y) ---
quad() { # file, left, right, bottom, top, texture
    cat > "$pics/$1" <<X
xof 0302txt 0032
Mesh Quad { 4; $2;0;$5;, $3;0;$5;, $3;0;$4;, $2;0;$4;; 2; 3;0,1,2;, 3;0,2,3;;
 MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
 MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "$6"; } } } }
X
}
quad Background.x -320 320 -240 240 Background.png
quad HalfLeft.x -80 0 -80 80 HalfLeft.png
quad HalfRight.x 0 80 -80 80 HalfRight.png
quad Pointer.x -8 8 -8 8 Pointer.png
quad Gauge.x -20 20 -80 80 Gauge.png
quad Bar.x -10 10 -80 80 Bar.png
quad Track.x -150 150 -8 8 Track.png
quad Thumb.x -6 6 -12 12 Thumb.png
quad Arrow.x 0 16 -16 0 Arrow.png

# --- documents ---
lbm() { # relative path, XML
    printf '%s\n' "$2" > "$tmp/doc.xml"
    "$xml2lbm" "$tmp/doc.xml" "$out/${1%.xml}.lbm"
}
for name in Background HalfLeft HalfRight Pointer Gauge Bar Track Thumb Arrow; do
    lbm "Models/HudDemo/$name" "<Model Name=\"$name\"><FileName Value=\"$name.x\"/><b2D Value=\"true\"/><bUseAlpha Value=\"true\"/><sCullMode Value=\"None\"/><bCachable Value=\"false\"/></Model>"
done
still='<AIList><AIPhysics Name="CAINoPhysics"/></AIList>'
picture() { # entity file, name, model, extra keys
    lbm "Entities/HudDemo/$1" "<Entity Name=\"$2\"><Model FileName=\"HudDemo\\$3.xml\"/>$4$still</Entity>"
}
label() { # entity file, text, position
    lbm "Entities/HudDemo/$1" "<Entity Name=\"Label\"><bTextLabel Value=\"true\"/><sFontName Value=\"Normal\"/><dwTextColor Value=\"ffc0c8e0\"/><sTextFlags Value=\"D3DFONT_CENTERED_X,D3DFONT_FILTERED\"/><sDefaultText Value=\"$2\"/><p3Position Value=\"$3\"/>$still</Entity>"
}
holder() { # entity file, name, position, behaviours, children, model
    local subs=""
    for child in ${5:-}; do subs+="<SubEntity FileName=\"$child.xml\"/>"; done
    local model=""
    [ -n "${6:-}" ] && model="<Model FileName=\"HudDemo\\$6.xml\"/>"
    lbm "Entities/HudDemo/$1" "<Entity Name=\"$2\">$model<p3Position Value=\"$3\"/><SubEntityList>$subs</SubEntityList><AIList><PrefixAIList>$4</PrefixAIList><AIPhysics Name=\"CAINoPhysics\"/></AIList></Entity>"
}

picture Background.xml Background Background '<iRenderPriority Value="1"/><p3Position Value="320,240,0"/>'
picture Left.xml Left HalfLeft ''
picture Right.xml Right HalfRight ''
picture Pointer.xml Pointer Pointer '<iRenderPriority Value="70"/>'
picture Track.xml Track Track '<sHitGroup Value="Mouse"/>'
picture Thumb.xml Thumb Thumb '<iRenderPriority Value="70"/>'
picture Arrow.xml Arrow Arrow '<iRenderPriority Value="100"/>'
label Title.xml "The HUD: round timer, progress level, combo meter" "320,20,0"
label TimeLabel.xml "Time" "320,398,0"
label CombosLabel.xml "Combos" "320,446,0"

holder Timer.xml Timer "200,200,0" \
    '<AI Name="CAITimer"><fRadius Value="88"/><sBrokerPath Value="Demo\fTime"/></AI>' "Left Right Pointer"
holder Gauge.xml Gauge "400,200,0" \
    '<AI Name="CAIProgressLevel"><sBrokerPath Value="Demo\fTime"/><fVerticalSize Value="60"/><iTextureResolution Value="256"/></AI>' \
    "" Gauge
holder MeterBar.xml MeterBar "44,220,0" \
    '<AI Name="CAIProgress"><sID Value="MeterBar"/><bVertical Value="true"/><sBrokerPath Value="Combometer\fIndicator"/></AI>' \
    "" Bar
holder Meter.xml Meter "0,0,0" \
    '<AI Name="CAICombometer3"><sCombosBrokerPath Value="Demo\iCombos"/><sIndicatorBrokerPath Value="Combometer\fIndicator"/><sLampBrokerPath Value="Demo\bLamp"/><fFalloffSpeedB Value="3"/><fInertialMoveSpeed Value="60"/><fSpecialEffectTime Value="2"/><fTimeOutTime Value="6"/></AI>'
holder TimeSlider.xml TimeSlider "320,380,0" \
    '<AI Name="CAISlider"><sID Value="TimeSlider"/><sBrokerValue Value="Demo\fTime"/><fRangeMin Value="0"/><fRangeMax Value="100"/></AI>' \
    "Track Thumb"
holder CombosSlider.xml CombosSlider "320,428,0" \
    '<AI Name="CAISlider"><sID Value="CombosSlider"/><sBrokerValue Value="Demo\iCombos"/><fRangeMin Value="0"/><fRangeMax Value="30"/></AI>' \
    "Track Thumb"
holder MouseCursor.xml "Mouse Cursor" "0,0,0" '<AI Name="CAIMouseAbs"/>' "Arrow"

entities=""
for e in Background Title TimeLabel CombosLabel Timer Gauge MeterBar Meter TimeSlider CombosSlider MouseCursor; do
    entities+="<Entity FileName=\"HudDemo\\$e.xml\"/>"
done
lbm Scenes/HudDemo "<Scene><AllEntities>$entities</AllEntities></Scene>"
echo "Scene written: $out/Scenes/HudDemo.lbm"
