# Sourced by the inventory benchmarks: writes save files holding many owned potions.
#   potion_saves_init GAME WORK   a new game's save, as the game writes it, to add potions to
#   potion_save N DIR             DIR/save.gamesave with N owned potions, and the new game's prefs
# The potions cycle through five recipes, seven values and the four qualities.

potion_saves_init() {
  _ps_game=$1
  _ps_work=$2
  _ps_tool="$(dirname "$_ps_game")/cauldron-save"
  "$_ps_game" --headless --data-dir "$_ps_work/new" >/dev/null
  "$_ps_tool" dump "$_ps_work/new/save.gamesave" >"$_ps_work/new.txt"
}

potion_save() {
  local n=$1 dir=$2
  local names=("Health Potion" "Sleeping Draught" "Swamp Tonic" "Fire Breath Elixir" "Owl's Sight")
  mkdir -p "$dir"
  awk -v n="$n" -v list="$(printf '%s|' "${names[@]}")" '
    BEGIN { split(list, names, "|") }
    /^PotioneData.Count=/ {
      print "PotioneData.Count=" n
      for (i = 0; i < n; ++i) {
        printf "PotioneData[%d].Name=\"%s\"\n", i, names[i % 5 + 1]
        printf "PotioneData[%d].Price=%d\n", i, 10 + i % 7
        printf "PotioneData[%d].QualityLvl=%d\n", i, 1 + i % 4
      }
      next
    }
    { print }' "$_ps_work/new.txt" >"$dir/save.txt"
  "$_ps_tool" write "$dir/save.txt" "$dir/save.gamesave"
  cp "$_ps_work/new/prefs.json" "$dir/"
}
