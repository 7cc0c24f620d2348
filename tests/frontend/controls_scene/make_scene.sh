#!/usr/bin/env bash
# Writes a small scene of buttons, a check box, two tooltips and the frontend's mouse cursor as
# loose files beside a built program, for trying the controls by hand in the real window:
#
#   tests/frontend/controls_scene/make_scene.sh build
#   build/zephon /scene ControlsDemo.xml
#
# The pictures are drawn with ImageMagick; the XML goes through the build's xml2lbm. Nothing here
# is part of the game's data.
set -euo pipefail
out=$(cd "${1:?usage: make_scene.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
xml2lbm="$out/xml2lbm" # the tools are built beside the program
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$out/Models/ControlsDemo" "$out/Entities/ControlsDemo" "$out/Scenes" "$out/Sound"
pics="$out/Models/ControlsDemo"

# --- pictures ---
convert -size 64x48 gradient:'#1c2a44'-'#0a0f1c' "$pics/Background.png"
button() { # file, fill, text colour, caption
    convert -size 160x40 xc:"$2" -stroke '#e0e0ff' -strokewidth 2 -fill none -draw 'rectangle 1,1 158,38' \
        -stroke none -fill "$3" -font DejaVu-Sans-Bold -pointsize 20 -gravity center -annotate 0 "$4" "$pics/$1"
}
button PlayNormal.png '#2e3a5c' '#c0c8e0' Play
button PlayHigh.png '#4a5d94' '#ffe070' Play
button PlayPressed.png '#8a3030' '#ffffff' Play
button HelpNormal.png '#2e3a5c' '#c0c8e0' Help
button HelpHigh.png '#4a5d94' '#ffe070' Help
button HelpPressed.png '#8a3030' '#ffffff' Help
box() { # file, frame colour, checked
    local tick=()
    [ "$3" = 1 ] && tick=(-stroke '#70ff70' -strokewidth 4 -draw 'line 8,16 14,24' -draw 'line 14,24 25,7')
    convert -size 32x32 xc:'#202838' -stroke "$2" -strokewidth 3 -fill none -draw 'rectangle 2,2 29,29' \
        "${tick[@]}" "$pics/$1"
}
box Unchecked.png '#9098b0' 0
box UncheckedHigh.png '#ffe070' 0
box Checked.png '#9098b0' 1
box CheckedHigh.png '#ffe070' 1
convert -size 16x16 xc:none -fill white -stroke black -draw 'polygon 1,1 1,14 5,10 8,15 10,14 7,9 12,9' \
    "$pics/Arrow.png"
convert -size 16x16 xc:none -fill '#ffd040' -stroke black -draw 'circle 8,8 8,2' "$pics/Hand.png"
convert -size 4x4 xc:'#fff4c0' "$pics/Balloon.png"
convert -size 16x16 xc:none -fill '#fff4c0' -draw 'polygon 0,0 15,0 0,15' "$pics/Tail.png"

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
for name in PlayNormal PlayHigh PlayPressed HelpNormal HelpHigh HelpPressed; do
    quad "$name.x" -80 80 -20 20 "$name.png"
done
for name in Unchecked UncheckedHigh Checked CheckedHigh; do
    quad "$name.x" -16 16 -16 16 "$name.png"
done
quad Arrow.x 0 16 -16 0 Arrow.png
quad Hand.x -8 8 -8 8 Hand.png
quad Tail.x 0 16 -16 0 Tail.png
{
    echo "xof 0302txt 0032"
    for piece in LT T RT L M R B RB; do
        cat <<X
Frame $piece {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Mesh { 4; 0;0;1;, 1;0;1;, 1;0;0;, 0;0;0;; 2; 3;0,1,2;, 3;0,2,3;;
  MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
  MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "Balloon.png"; } } } }
}
X
    done
} > "$pics/Balloon.x"

# --- documents ---
lbm() { # relative path (".xml" or none), XML
    printf '%s\n' "$2" > "$tmp/doc.xml"
    "$xml2lbm" "$tmp/doc.xml" "$out/${1%.xml}.lbm"
}
model() { # name, extra keys
    lbm "Models/ControlsDemo/$1" "<Model Name=\"$1\"><FileName Value=\"$1.x\"/><b2D Value=\"true\"/><bUseAlpha Value=\"true\"/><sCullMode Value=\"None\"/><bCachable Value=\"false\"/>$2</Model>"
}
for name in Background PlayNormal PlayHigh PlayPressed HelpNormal HelpHigh HelpPressed Unchecked UncheckedHigh \
    Checked CheckedHigh Arrow Hand Balloon Tail; do
    model "$name" ""
done

still='<AIList><AIPhysics Name="CAINoPhysics"/></AIList>'
picture() { # entity file, name, model, extra keys
    lbm "Entities/ControlsDemo/$1" "<Entity Name=\"$2\"><Model FileName=\"ControlsDemo\\$3.xml\"/>$4$still</Entity>"
}
label() { # entity file, name, text, position, font, colour, flags
    lbm "Entities/ControlsDemo/$1" "<Entity Name=\"$2\"><bTextLabel Value=\"true\"/><sFontName Value=\"$5\"/><dwTextColor Value=\"$6\"/><sTextFlags Value=\"$7\"/><sDefaultText Value=\"$3\"/><p3Position Value=\"$4\"/>$still</Entity>"
}
mouse='<sHitGroup Value="Mouse"/>'
for b in Play Help; do
    picture "${b}Normal.xml" Normal "${b}Normal" "$mouse"
    picture "${b}High.xml" HighLighted "${b}High" "$mouse"
    picture "${b}Pressed.xml" Pressed "${b}Pressed" "$mouse"
done
picture Unchecked.xml Unchecked Unchecked "$mouse"
picture UncheckedHigh.xml UncheckedHighlighted UncheckedHigh "$mouse"
picture Checked.xml Checked Checked "$mouse"
picture CheckedHigh.xml CheckedHighlighted CheckedHigh "$mouse"
picture Background.xml Background Background '<iRenderPriority Value="1"/><p3Position Value="320,240,0"/>'
picture Arrow.xml Arrow Arrow '<iRenderPriority Value="100"/>'
picture Hand.xml Hand Hand '<iRenderPriority Value="100"/>'
picture Tail.xml Tail Tail '<iRenderPriority Value="56"/><p3Position Value="4,0,0"/>'
label Title.xml Title "Buttons, a check box and tooltips" "320,40,0" Large ffffd070 "D3DFONT_CENTERED_X,D3DFONT_FILTERED"
label MusicLabel.xml MusicLabel "Music" "250,360,0" Normal ffc0c8e0 "D3DFONT_CENTERED_Y,D3DFONT_FILTERED"
label TipRightText.xml Text "This balloon mirrors itself to stay on the screen" "0,0,0" Normal ff202020 "D3DFONT_FILTERED"
label TipTopText.xml Text "A tooltip near the top" "0,0,0" Normal ff202020 "D3DFONT_FILTERED"

control() { # entity file, name, position, behaviour keys, children
    local subs=""
    for child in $5; do subs+="<SubEntity FileName=\"$child.xml\"/>"; done
    lbm "Entities/ControlsDemo/$1" "<Entity Name=\"$2\"><p3Position Value=\"$3\"/><SubEntityList>$subs</SubEntityList><AIList><PrefixAIList>$4</PrefixAIList><AIPhysics Name=\"CAINoPhysics\"/></AIList></Entity>"
}
control PlayButton.xml PlayButton "200,200,0" \
    '<AI Name="CAIButton"><sID Value="Play"/><sMouseCursor Value="Hand"/><sButtonClickSound Value="Click"/><sDownID Value="Help"/></AI>' \
    "PlayNormal PlayHigh PlayPressed"
control HelpButton.xml HelpButton "200,280,0" \
    '<AI Name="CAIButton"><sID Value="Help"/><sMouseCursor Value="Hand"/><sButtonClickSound Value="Click"/><sUpID Value="Play"/></AI>' \
    "HelpNormal HelpHigh HelpPressed"
control MusicBox.xml MusicBox "224,360,0" \
    '<AI Name="CAICheckBox"><sID Value="Music"/><sMouseCursor Value="Hand"/><sButtonClickSound Value="Click"/></AI>' \
    "Unchecked UncheckedHigh Checked CheckedHigh"
tip() { # entity file, ID, position, text entity
    lbm "Entities/ControlsDemo/$1" "<Entity Name=\"$2\"><Model FileName=\"ControlsDemo\\Balloon.xml\"/><iRenderPriority Value=\"55\"/><p3Position Value=\"$3\"/><SubEntityList><SubEntity FileName=\"$4.xml\"/><SubEntity FileName=\"Tail.xml\"/></SubEntityList><AIList><PrefixAIList><AI Name=\"CAIToolTip\"><sID Value=\"$2\"/><p3TextCornerPosition Value=\"0,0,0\"/><fMarginLeft Value=\"8\"/><fMarginRight Value=\"8\"/><fMarginTop Value=\"6\"/><fMarginBottom Value=\"6\"/></AI></PrefixAIList><AIPhysics Name=\"CAINoPhysics\"/></AIList></Entity>"
}
tip TipRight.xml TipRight "470,150,0" TipRightText
tip TipTop.xml TipTop "330,24,0" TipTopText
control MouseCursor.xml "Mouse Cursor" "0,0,0" '<AI Name="CAIMouseAbs"/>' "Arrow Hand"

lbm Sound/AllSounds '<AllSounds><Sound Name="Click" FileName="click.wav"/></AllSounds>'
entities=""
for e in Background Title PlayButton HelpButton MusicBox MusicLabel TipRight TipTop MouseCursor; do
    entities+="<Entity FileName=\"ControlsDemo\\$e.xml\"/>"
done
lbm Scenes/ControlsDemo "<Scene><AllEntities>$entities</AllEntities></Scene>"
echo "Scene written: $out/Scenes/ControlsDemo.lbm"
