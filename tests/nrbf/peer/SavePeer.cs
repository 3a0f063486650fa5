// The .NET side of the save file tests: Mono's BinaryFormatter writes and reads the same Save
// graph that the game keeps, so our codec is checked against a real reader and writer.
//
// Build: mcs -out:Assembly-CSharp.exe SavePeer.cs (the output name gives the assembly name that
// the game's save files carry). Built with -define:EXTENDED it is a later release's peer, whose
// PotioneSaveData has one field more (Shelf, which exists only here, in the tests): it writes
// Shelf into its files, reads a file without it as 0, and its dump prints the Shelf of every
// potion after the canonical text ("PotioneData[i].Shelf=N").
//
//   write-small FILE     writes the small graph (shared strings, nulls, an empty list) and
//                        prints it as canonical text
//   write-large FILE     the same for the large graph (1,000 elements a list)
//   dump FILE            reads FILE with BinaryFormatter and prints it as canonical text
//   bench small|large N  encodes and decodes the graph N times in-process and prints
//                        "encode NS" and "decode NS" (nanoseconds per operation)
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public class SaveLoadManager
{
    [Serializable]
    public class Save
    {
        public List<ItemsCapSaveData> ItemsCapData;
        public List<AchivementsSaveData> AchivementsData;
        public List<CharacterSaveData> CharacterData;
        public List<ItemsSaveData> ItemsData;
        public List<PotioneSaveData> PotioneData;
        public List<PotioneInventorySaveData> PotioneInventoryData;

        public Save()
        {
            ItemsCapData = new List<ItemsCapSaveData>();
            AchivementsData = new List<AchivementsSaveData>();
            CharacterData = new List<CharacterSaveData>();
            ItemsData = new List<ItemsSaveData>();
            PotioneData = new List<PotioneSaveData>();
            PotioneInventoryData = new List<PotioneInventorySaveData>();
        }
    }
}

[Serializable]
public struct ItemsCapSaveData
{
    public string Name;
    public int Cap;
    public ItemsCapSaveData(string name, int cap) { Name = name; Cap = cap; }
}

[Serializable]
public struct AchivementsSaveData
{
    public bool IsRewarded;
    public string Name;
    public AchivementsSaveData(string name, bool isRewarded) { Name = name; IsRewarded = isRewarded; }
}

[Serializable]
public struct CharacterSaveData
{
    public bool IsDiscovered;
    public string Name;
    public string TaskDelay;
    public int TaskID;
    public string TaskState;
    public CharacterSaveData(int taskID, string delay, string name, string taskState, bool discovered)
    {
        TaskID = taskID; TaskDelay = delay; Name = name; TaskState = taskState; IsDiscovered = discovered;
    }
}

[Serializable]
public struct ItemsSaveData
{
    public string Name;
    public int Quantity;
    public ItemsSaveData(int amount, string name) { Quantity = amount; Name = name; }
}

[Serializable]
public struct PotioneSaveData
{
    public string Name;
    public int Price;
    public int QualityLvl;
#if EXTENDED
    [System.Runtime.Serialization.OptionalField]
    public int Shelf;
#endif
    public PotioneSaveData(string name, int quality, int price)
    {
        Name = name; QualityLvl = quality; Price = price;
#if EXTENDED
        Shelf = 0;
#endif
    }
}

[Serializable]
public struct PotioneInventorySaveData
{
    public bool ForthItemDiscovered;
    public bool FristItemDiscovered;
    public bool IsDiscovered;
    public string Name;
    public bool OneIngridientDiscovered;
    public bool SecondItemDiscovered;
    public bool ThirdItemDiscovered;
    public PotioneInventorySaveData(string name, bool isDiscovered, bool first, bool second, bool third,
                                    bool forth, bool one)
    {
        Name = name; IsDiscovered = isDiscovered; FristItemDiscovered = first; SecondItemDiscovered = second;
        ThirdItemDiscovered = third; ForthItemDiscovered = forth; OneIngridientDiscovered = one;
    }
}

public static class SavePeer
{
    // Mirrors SampleSaves.h on the C++ side: both must build the same graphs.
    static SaveLoadManager.Save Small()
    {
        var s = new SaveLoadManager.Save();
        string mandrake = "Mandrake";
        string elixir = "Elixir of Ünïcødé ✓";
        s.ItemsCapData.Add(new ItemsCapSaveData(mandrake, 3));
        s.ItemsCapData.Add(new ItemsCapSaveData("Nightshade", -1));
        s.AchivementsData = null;
        s.CharacterData.Add(new CharacterSaveData(1, null, "Zombie", "AtStart", true));
        s.CharacterData.Add(new CharacterSaveData(2, "12/24/2024 10:00:00", "Knight", "InReload", false));
        s.ItemsData.Add(new ItemsSaveData(5, mandrake));
        s.ItemsData.Add(new ItemsSaveData(1, "Tab\tQuote\"Back\\slash\u0001\u007f\r\n"));
        s.PotioneInventoryData.Add(new PotioneInventorySaveData(elixir, true, true, false, true, false, true));
        s.PotioneInventoryData.Add(new PotioneInventorySaveData(null, false, false, true, false, true, false));
        s.PotioneInventoryData.Add(new PotioneInventorySaveData("", false, false, false, false, false, false));
        s.PotioneInventoryData.Add(new PotioneInventorySaveData(mandrake, true, false, false, false, false, false));
        s.PotioneInventoryData.Add(new PotioneInventorySaveData("Fifth", false, true, true, true, true, true));
        return s;
    }

    static readonly string[] Stages = { "AtStart", "InProgress", "Finish", "InReload" };

    static SaveLoadManager.Save Large(int n)
    {
        var s = new SaveLoadManager.Save();
        var ingredients = new string[n];
        var recipes = new string[n];
        for (int i = 0; i < n; i++)
        {
            ingredients[i] = "Ingredient " + i;
            recipes[i] = "Recipe " + i;
        }
        for (int i = 0; i < n; i++)
        {
            s.ItemsCapData.Add(new ItemsCapSaveData(ingredients[i], i % 17));
            s.AchivementsData.Add(new AchivementsSaveData("Achievement " + i, i % 2 == 0));
            s.CharacterData.Add(new CharacterSaveData(i + 1, i % 3 == 0 ? null : "1/" + (1 + i % 28) + "/2025 08:30:00",
                                                      "Character " + i, Stages[i % 4], i % 5 == 0));
            s.ItemsData.Add(new ItemsSaveData(1 + i * 7, ingredients[i]));
            var potion = new PotioneSaveData(recipes[i], 1 + i % 4, 10 * i - 500);
#if EXTENDED
            potion.Shelf = i % 9;
#endif
            s.PotioneData.Add(potion);
            s.PotioneInventoryData.Add(new PotioneInventorySaveData(recipes[i], i % 2 == 0, i % 3 == 0, i % 5 == 0,
                                                                    i % 7 == 0, i % 11 == 0, i % 13 == 0));
        }
        return s;
    }

    static SaveLoadManager.Save Graph(string which)
    {
        if (which == "small") return Small();
        if (which == "typical") return Large(24);
        if (which == "large") return Large(1000);
        throw new ArgumentException("unknown graph " + which);
    }

    static string Quote(string s)
    {
        if (s == null) return "null";
        var b = new StringBuilder("\"");
        foreach (char c in s)
        {
            switch (c)
            {
                case '\\': b.Append("\\\\"); break;
                case '"': b.Append("\\\""); break;
                case '\n': b.Append("\\n"); break;
                case '\r': b.Append("\\r"); break;
                case '\t': b.Append("\\t"); break;
                default:
                    if (c < 0x20 || c == 0x7f) b.Append("\\u").Append(((int)c).ToString("x4"));
                    else b.Append(c);
                    break;
            }
        }
        return b.Append('"').ToString();
    }

    static string Flag(bool b) { return b ? "true" : "false"; }

    delegate void Fields<T>(T e, Action<string, string> field);

    static void List<T>(StringBuilder o, string member, List<T> list, Fields<T> fields)
    {
        if (list == null) { o.Append(member).Append("=null\n"); return; }
        o.Append(member).Append(".Count=").Append(list.Count).Append('\n');
        for (int i = 0; i < list.Count; i++)
        {
            string prefix = member + "[" + i + "].";
            fields(list[i], (name, value) => o.Append(prefix).Append(name).Append('=').Append(value).Append('\n'));
        }
    }

    static string Canonical(SaveLoadManager.Save s)
    {
        var o = new StringBuilder();
        List(o, "ItemsCapData", s.ItemsCapData, (e, f) => { f("Name", Quote(e.Name)); f("Cap", e.Cap.ToString()); });
        List(o, "AchivementsData", s.AchivementsData, (e, f) => { f("IsRewarded", Flag(e.IsRewarded)); f("Name", Quote(e.Name)); });
        List(o, "CharacterData", s.CharacterData, (e, f) => {
            f("IsDiscovered", Flag(e.IsDiscovered)); f("Name", Quote(e.Name)); f("TaskDelay", Quote(e.TaskDelay));
            f("TaskID", e.TaskID.ToString()); f("TaskState", Quote(e.TaskState));
        });
        List(o, "ItemsData", s.ItemsData, (e, f) => { f("Name", Quote(e.Name)); f("Quantity", e.Quantity.ToString()); });
        List(o, "PotioneData", s.PotioneData, (e, f) => {
            f("Name", Quote(e.Name)); f("Price", e.Price.ToString()); f("QualityLvl", e.QualityLvl.ToString());
        });
        List(o, "PotioneInventoryData", s.PotioneInventoryData, (e, f) => {
            f("ForthItemDiscovered", Flag(e.ForthItemDiscovered)); f("FristItemDiscovered", Flag(e.FristItemDiscovered));
            f("IsDiscovered", Flag(e.IsDiscovered)); f("Name", Quote(e.Name));
            f("OneIngridientDiscovered", Flag(e.OneIngridientDiscovered));
            f("SecondItemDiscovered", Flag(e.SecondItemDiscovered)); f("ThirdItemDiscovered", Flag(e.ThirdItemDiscovered));
        });
#if EXTENDED
        if (s.PotioneData != null)
            for (int i = 0; i < s.PotioneData.Count; i++)
                o.Append("PotioneData[").Append(i).Append("].Shelf=").Append(s.PotioneData[i].Shelf).Append('\n');
#endif
        return o.ToString();
    }

    static void Print(string text)
    {
        // Console would pick the locale's encoding and the platform's newline: the canonical
        // text is UTF-8 with \n whatever the machine says.
        byte[] bytes = new UTF8Encoding(false).GetBytes(text);
        using (Stream stdout = Console.OpenStandardOutput()) stdout.Write(bytes, 0, bytes.Length);
    }

    static void Bench(string which, int iterations)
    {
        var graph = Graph(which);
        var formatter = new BinaryFormatter();
        byte[] bytes;
        using (var m = new MemoryStream()) { formatter.Serialize(m, graph); bytes = m.ToArray(); }
        // Warm the JIT and the formatter's type caches so that start-up is not measured.
        for (int i = 0; i < Math.Max(3, iterations / 10); i++)
        {
            using (var m = new MemoryStream()) formatter.Serialize(m, graph);
            using (var m = new MemoryStream(bytes)) formatter.Deserialize(m);
        }
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < iterations; i++)
            using (var m = new MemoryStream()) formatter.Serialize(m, graph);
        double encode = watch.Elapsed.TotalMilliseconds * 1e6 / iterations;
        watch.Restart();
        for (int i = 0; i < iterations; i++)
            using (var m = new MemoryStream(bytes)) formatter.Deserialize(m);
        double decode = watch.Elapsed.TotalMilliseconds * 1e6 / iterations;
        Print("bytes " + bytes.Length + "\nencode " + encode.ToString("F0") + "\ndecode " + decode.ToString("F0") + "\n");
    }

    public static int Main(string[] args)
    {
        try
        {
            if (args.Length == 2 && (args[0] == "write-small" || args[0] == "write-large"))
            {
                var graph = Graph(args[0] == "write-small" ? "small" : "large");
                using (var f = File.Create(args[1])) new BinaryFormatter().Serialize(f, graph);
                Print(Canonical(graph));
                return 0;
            }
            if (args.Length == 2 && args[0] == "dump")
            {
                object o;
                using (var f = File.OpenRead(args[1])) o = new BinaryFormatter().Deserialize(f);
                Print(Canonical((SaveLoadManager.Save)o));
                return 0;
            }
            if (args.Length == 3 && args[0] == "bench")
            {
                Bench(args[1], int.Parse(args[2]));
                return 0;
            }
            Console.Error.WriteLine("usage: SavePeer write-small|write-large|dump FILE | bench small|typical|large N");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("SavePeer: " + e);
            return 1;
        }
    }
}
