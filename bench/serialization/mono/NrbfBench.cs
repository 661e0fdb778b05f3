// BinaryFormatter's time on the benchmark scenario: it first reads the file we wrote (so both
// sides time the same graph), then serializes and deserializes it in memory.
// Prints "write_ms X" and "read_ms Y", each the median of the timed rounds.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class NrbfBench {
    static double Median(List<double> values) { values.Sort(); return values[values.Count / 2]; }

    public static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        object graph;
        using (var file = File.OpenRead(args[0])) graph = formatter.Deserialize(file);
        if (!(graph is Rovanter.Scenario)) { Console.Error.WriteLine("not a scenario"); return 1; }
        int rounds = args.Length > 1 ? int.Parse(args[1]) : 10;
        var writes = new List<double>();
        var reads = new List<double>();
        byte[] bytes = null;
        for (int i = 0; i < rounds + 2; ++i) {
            var watch = Stopwatch.StartNew();
            var stream = new MemoryStream();
            formatter.Serialize(stream, graph);
            bytes = stream.ToArray();
            double write = watch.Elapsed.TotalMilliseconds;
            watch.Restart();
            object back = formatter.Deserialize(new MemoryStream(bytes));
            double read = watch.Elapsed.TotalMilliseconds;
            GC.KeepAlive(back);
            if (i >= 2) { writes.Add(write); reads.Add(read); }  // two warm-up rounds for the JIT
        }
        Console.WriteLine("write_ms " + Median(writes).ToString(System.Globalization.CultureInfo.InvariantCulture));
        Console.WriteLine("read_ms " + Median(reads).ToString(System.Globalization.CultureInfo.InvariantCulture));
        Console.WriteLine("bytes " + bytes.Length);
        return 0;
    }
}
